// The render command's sources taken one after another, or several at once
// in render processes of their own (-j N), with the lines or the progress
// line that report them.
#pragma once

#include <vector>

#include "composer/options.h"
#include "composer/render_command.h"

// Renders the jobs (in a render process: those it is sent) and reports
// them: ExitDone when every one was written, else ExitSomeFailed.
int RunRenderJobs(const CommandLine& command, const RenderFiles& files, const std::vector<RenderJob>& jobs,
                  int format);
