// Resource node lines: comments, commands and text, and the text alignments.
#pragma once

#include <string>

extern int alignment;
extern void* global_clip; // target of alignments 3 and 4; nullptr is the screen
extern std::string convert_str;

int cmd_process(const char* cmdline);
int do_command(const char* line);
int do_text(const char* comment);
