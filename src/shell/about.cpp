// The About box's caption and text.

#include "shell/about.h"

#include "platform/dialogs.h"
#include "platform/resources.h"

namespace dialvane {

// The declaration in about.h gives this constant external linkage; a namespace-level const would
// otherwise be private to this source file. Adjacent literals join without a separator, so the
// blank at the end of a piece is what keeps two words apart.
const char* const AboutText =
    "Dialvane shows the processor load and the memory load of this computer on two "
    "analogue dials.\r\n"
    "Drag the dial with the left mouse button; click it with the right button, or "
    "the tray icon with the left button, for the menu.\r\n"
    "\r\n"
    "Credits: written by the Dialvane developers. The processor load is measured by "
    "the program itself from the system's process figures; the memory load is the "
    "system's own figure.\r\n"
    "\r\n"
    "Terms of use: Dialvane is free to use and to pass on unchanged. It is provided "
    "as it is, without any warranty; use it at your own risk.";

// With the description "Load gauge" and the version "1.2" this gives "Load gauge v1.2".
std::string AboutCaption(Resources& resources) {
    return resources.GetVersionInfo("FileDescription") + " v" +
           resources.GetVersionInfo("ProductVersion");
}

void About(Resources& resources, Dialogs& dialogs) {
    dialogs.ShowMessage(AboutCaption(resources), AboutText, MessageIcon::Warning);
}

}  // namespace dialvane
