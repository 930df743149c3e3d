#pragma once
// The About box: what Dialvane is, credits and terms of use, under a caption
// of the file description and the product version.

#include <string>

namespace dialvane {

class Dialogs;
class Resources;

// Paragraphs separated by CR LF and an empty line.
extern const char* const AboutText;

// FileDescription + " v" + ProductVersion.
std::string AboutCaption(Resources& resources);

// The box's text: the caption again as its first line, since window systems
// cut a long title short (the box is only as wide as its text), then AboutText.
std::string AboutMessage(const std::string& caption);

void About(Resources& resources, Dialogs& dialogs);

}  // namespace dialvane
