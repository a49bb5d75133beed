/*
 * Gives the application its identity and window size, and lends it as progress store until
 * destruction.
 */
#include "glintmoor/app/ZuboApp.h"

namespace Tovi {

ZuboApp::ZuboApp() {
    mCompanyName = "Ombrix";
    mProductName = "Zubo";
    mTitle = "Zubo";
    mRegistryKey = "Ombrix\\Zubo";
    mWidth = 800;
    mHeight = 600;
    SetProgressFiles(&mProgressFiles);
}

ZuboApp::~ZuboApp() {
    SetProgressFiles(nullptr);
}

}  // namespace Tovi
