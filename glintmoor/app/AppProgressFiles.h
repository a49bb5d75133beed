#pragma once

#include "glintmoor/playfield/ProgressFiles.h"

namespace Tovi {

class ToviAppBase;

// The progress stores' files through the application: reads are recorded into a demo and taken
// from it during playback, writes are the safe write with its failure noted, and nothing is
// erased during playback.
class AppProgressFiles : public ProgressFiles {
public:
    explicit AppProgressFiles(ToviAppBase& app) : mApp(app) {}

    bool Read(const std::string& name, std::string& bytes) override;
    bool Write(const std::string& name, const std::string& bytes) override;
    bool Erase(const std::string& name) override;

private:
    ToviAppBase& mApp;
};

}  // namespace Tovi
