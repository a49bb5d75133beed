// A level's share of the shot audit as the level builder fired it in the build: the level's name, a
// fingerprint of the bytes it fired at, the audit's options and its figures, one line of text a
// level (`levels OUTDIR --figures FILE`). The full audit test plays the rest of the games and judges
// the level on both shares together: it refuses a level whose share is missing or short, so that a
// build that skipped a level's share (--only, --audit 0) leaves no first shot unaudited.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/levels/ShotAudit.h"

namespace Levels {

class AuditShare {
public:
    std::string level;
    std::string fingerprint;
    ShotAuditOptions options;
    ShotAuditResult result;

    // The share as a line of words `name=value` (without the line's end).
    std::string Line() const;
    // The share a line written by Line() holds; false when a word is missing or not a number.
    static bool FromLine(const std::string& line, AuditShare& share);
};

// Seeds as a line and the level builder's command line give them, "1,7,17"; and back (false when
// one is not a number).
std::string SeedsText(const std::vector<uint32_t>& seeds);
bool ParseSeeds(const std::string& text, std::vector<uint32_t>& seeds);

// The fingerprint of a level's bytes: their MD5 digest in hexadecimal.
std::string Fingerprint(const std::string& bytes);

// The shares of the lines of a file, by level; a line that holds none is left out. Empty, with the
// reason in error, when the file cannot be read.
std::map<std::string, AuditShare> ReadAuditShares(const std::string& path, std::string& error);

// What is wrong with the build's share of the audit at a level whose file holds bytes, played with
// powers, or empty: no share (the build left the level out or fired no shots), a share fired at other
// bytes, or one short of the build's audit (BuildAudit: its aims, whole games, seeds and powers,
// every game started).
std::string CheckBuildShare(const std::map<std::string, AuditShare>& shares, const std::string& level,
                            const std::string& bytes, const std::vector<int>& powers);

}  // namespace Levels
