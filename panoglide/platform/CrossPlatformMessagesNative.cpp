/*
 * Prints messages to standard error without waiting for an answer.
 */
#include <cstdio>

#include "CrossPlatformMessages.h"

void* MessageBoxOwner() { return TopmostEditorWindow(); }

void PlatformMessageBox(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }
