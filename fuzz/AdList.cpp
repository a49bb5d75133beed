// Advertisement lines come from "adlist.txt" and from the server's answer.
// Any line is read or ignored; every file name kept is a simple name; a
// written line reads back to the same line. The whole input read as a
// server's answer keeps the same rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tovi/online/InternetManager.h"

namespace {

class Manager : public Tovi::InternetManager {
public:
    ~Manager() override { mAds.clear(); }  // nothing is written
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Manager m;
    size_t i = 0;
    bool fromServer = false;
    while (i < text.size()) {
        size_t end = text.find('\n', i);
        if (end == std::string::npos) end = text.size();
        m.ParseAdLine(text.substr(i, end - i), fromServer);
        fromServer = !fromServer;
        i = end + 1;
    }
    m.ApplyAdList();
    Manager answered;
    answered.ReadServerAnswer(text);
    for (const Manager* read : {&m, &answered}) {
        if (read->Ads().size() > Tovi::InternetManager::kMaxAds) std::abort();
        for (const std::string& f : read->DownloadQueue())
            if (!Tovi::InternetManager::IsSafeFileName(f)) std::abort();
    }
    if (!answered.AnswerParsed()) std::abort();
    for (const Tovi::AdRecord& ad : m.Ads()) {
        for (const std::string& f : ad.files)
            if (!Tovi::InternetManager::IsSafeFileName(f)) std::abort();
        std::string line = Tovi::InternetManager::FormatAdLine(ad);
        Manager again;
        again.ParseAdLine(line, false);
        if (again.Ads().size() != 1 || Tovi::InternetManager::FormatAdLine(again.Ads()[0]) != line)
            std::abort();
    }
    return 0;
}
