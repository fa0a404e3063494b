"""The user guide and its pictures belong together: every picture the guide
shows is in docs/images as a PNG, and every PNG there is shown by the guide
(scripts/screenshots.sh makes them; a renamed or dropped one would otherwise
leave a broken picture or a stale file in the release zip)."""

import os
import re
import unittest

import qor_harness as harness


class UserGuide(unittest.TestCase):
    def test_user_guide(self):
        docs = os.path.join(harness.SOURCE, "docs")
        guide = open(os.path.join(docs, "user-guide.md"), encoding="utf-8").read()
        shown = set(re.findall(r"!\[[^\]]*\]\(images/([^)\s]+)\)", guide))
        present = {n for n in os.listdir(os.path.join(docs, "images")) if n.endswith(".png")}
        not_png = [n for n in sorted(shown & present) if open(os.path.join(docs, "images", n), "rb").read(8) !=
                   b"\x89PNG\r\n\x1a\n"]
        checks = [("shown by the guide but not in docs/images", sorted(shown - present)),
                  ("in docs/images but not shown by the guide", sorted(present - shown)),
                  ("not PNG files", not_png)]
        failures = [f"{what}: {', '.join(names)}" for what, names in checks if names]
        harness.expect_no_failures(self, failures)


if __name__ == "__main__":
    unittest.main()
