// The render command's files in the native build: PNG and JPEG in, PNG out,
// lines to stdout and stderr.
#pragma once

#include "composer/render_command.h"

RenderFiles NativeRenderFiles();
