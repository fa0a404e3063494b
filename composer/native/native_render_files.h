// The render command's files in the native build: PNG and JPEG in, PNG out,
// lines to stdout and stderr; a batch's render processes are this program
// again, started with the same arguments.
#pragma once

#include <string>
#include <vector>

#include "composer/render_command.h"

// `arguments`: the command line without the program's name, as the render
// processes of a batch are to be given it.
RenderFiles NativeRenderFiles(const std::vector<std::string>& arguments = {});
