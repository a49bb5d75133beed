#include "tovi/core/ToviApp.h"

namespace Tovi {

void ToviApp::LoadProperties() {
    ToviAppBase::LoadProperties();
    // The file can change what the program shows and how it starts, so its
    // signature is checked in every mode; in screen-saver mode a failure goes
    // to the log like every popup.
    LoadPropertiesFile("properties\\partner.xml", false, true);
    mProductName = GetStringProperty("ProdName", mProductName);
    mWindowed = GetBoolProperty("DefaultWindowed", mWindowed);
    std::string title = GetStringProperty("Title", "");
    if (!title.empty()) mTitle = title + " " + mProductVersion;
}

} // namespace Tovi
