/*
 * Defines the one record that the header declares for sharing.
 */
#include "composer/composer_state.h"

ComposerState Composer;
