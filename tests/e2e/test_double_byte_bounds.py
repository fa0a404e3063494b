"""Fixed ANSI buffers hold double-byte text cut at whole characters: the
DoubleByte* Win32 tests, which skip themselves under any code page but 932,
run here under a Japanese locale, one process each (the line input test
presses real keys, so they run one after another), and must really run."""

import os
import subprocess
import sys

import qor_e2e as e2e

FILTER = "DoubleByte*"


def environment():
    locpath = os.path.join(e2e.BUILD, "..", "locale")
    assert os.path.isdir(os.path.join(locpath, "ja_JP.UTF-8")), "run scripts/setup.sh: no ja_JP locale"
    return dict(os.environ, LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8", LOCPATH=locpath)


def wine_tests(env, *args, timeout=90):
    return subprocess.run(["wine", os.path.join(e2e.BUILD, "win_tests.exe"), *args], cwd=e2e.BUILD, env=env,
                          capture_output=True, text=True, timeout=timeout, stdin=subprocess.DEVNULL)


def test_names(env):
    out = wine_tests(env, f"--gtest_filter={FILTER}", "--gtest_list_tests").stdout
    names, suite = [], None
    for line in out.splitlines():
        if not line.strip() or line.startswith(("Note:", "Running")):
            continue
        if not line.startswith(" "):
            suite = line.strip()
        else:
            names.append(suite + line.split("#")[0].strip())
    return names


def main():
    env = environment()
    names = test_names(env)
    assert len(names) >= 4, f"DoubleByte tests not found: {names}"
    failures = []
    for name in names:
        out = wine_tests(env, f"--gtest_filter={name}")
        if "ANSI code page 932" not in out.stdout:
            failures.append(f"{name}: did not run under code page 932\n{out.stdout[-1500:]}")
        elif out.returncode != 0 or "[  PASSED  ] 1 test" not in out.stdout or "SKIPPED" in out.stdout:
            failures.append(f"{name}: exit code {out.returncode}\n{out.stdout[-3000:]}")
    for f in failures:
        print(f)
    print(f"{len(names) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(__file__))
    sys.exit(main())
