/*
 * Writes an audited level's record as one line of `name=value` words, reads such lines back, and
 * holds a record against the audit the build should have fired. Both directions walk the same list
 * of words in VisitWords, and overloads of Text and Parse convert each value by its type. Lines
 * read from a file end up in a map by level, which CheckBuildShare searches before it compares the
 * fingerprint, then the options and figures.
 */
#include "tools/levels/AuditShare.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "tools/levels/LevelCheck.h"
#include "tovi/core/Md5.h"

namespace Levels {
namespace {

// Calls visit(name, value) for every word of a share, in the order of its line.
template <typename Share, typename Visit>
void VisitWords(Share& s, Visit&& visit) {
    // Line() passes a const share and FromLine() a mutable one, so this single list serves writing
    // and reading. A word added here is also required at once by FromLine, which then refuses
    // lines written without it.
    visit("level", s.level);
    visit("fingerprint", s.fingerprint);
    auto& o = s.options;
    visit("aims", o.aims);
    visit("wholeGames", o.wholeGames);
    visit("wholeBefore", o.wholeBefore);
    visit("gameStride", o.gameStride);
    visit("maxSteps", o.maxSteps);
    visit("seeds", o.seeds);
    visit("powers", o.powers);
    auto& r = s.result;
    using Count = std::pair<const char*, decltype(&r.shots)>;
    // The list holds pointers of one type, that of &r.shots, so a figure can join it only if its
    // type is the same. The decltype also carries along the const of a share that is being
    // written.
    for (auto [name, value] : std::initializer_list<Count>{
             {"shots", &r.shots}, {"games", &r.games}, {"unended", &r.unended}, {"caught", &r.caught},
             {"rested", &r.rested}, {"firstShots", &r.firstShots}, {"firstRested", &r.firstRested},
             {"firstLong", &r.firstLong}, {"longestSteps", &r.longestSteps}, {"timerEnded", &r.timerEnded},
             {"nests", &r.nests}, {"deepSteps", &r.deepSteps}, {"silentPasses", &r.silentPasses},
             {"wedgedFast", &r.wedgedFast}})
        visit(name, *value);
    visit("deepest", r.deepest);
    visit("steps", r.steps);
    visit("seconds", r.seconds);
    using Place = std::pair<const char*, decltype(&r.firstTimer)>;
    // The prefix makes the names distinct: timerSeed to timerY, then nestSeed to nestY.
    for (auto [prefix, place] : std::initializer_list<Place>{{"timer", &r.firstTimer}, {"nest", &r.firstNest}}) {
        const std::string p = prefix;
        visit(p + "Seed", place->seed);
        visit(p + "Game", place->game);
        visit(p + "Shot", place->shot);
        visit(p + "Power", place->power);
        visit(p + "Aim", place->aim);
        visit(p + "X", place->x);
        visit(p + "Y", place->y);
    }
}

// A word's value as written in a line.
std::string Text(const std::string& value) {
    // Written as it stands, so it must hold no white space, at which FromLine splits the line.
    return value;
}
std::string Text(double value) {
    char text[32];
    // Seventeen significant digits bring a double back exactly; the longest such text, like
    // -2.2250738585072014e-308, fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}
std::string Text(float value) {
    return Text(double(value));
}
template <typename Number>
std::string Text(Number value) {
    return std::to_string(value);
}
template <typename Number>
std::string Text(const std::vector<Number>& values) {
    std::string text;
    // No values give an empty text, which Parse reads back as an empty list.
    for (const Number value : values) text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// A word's value read back; false when it is not one.
bool Parse(const std::string& text, std::string& value) {
    value = text;
    // An empty text is refused, so a line with a bare `level=` does not count as a share.
    return !text.empty();
}
bool Parse(const std::string& text, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // The end check refuses trailing characters, as in "1.5x", and errno a value out of a double's
    // range.
    return !text.empty() && *end == 0 && errno == 0;
}
bool Parse(const std::string& text, float& value) {
    double wide = 0;
    if (!Parse(text, wide)) return false;
    value = float(wide);
    return true;
}
template <typename Number>
bool Parse(const std::string& text, Number& value) {
    char* end = nullptr;
    errno = 0;
    const long long wide = std::strtoll(text.c_str(), &end, 10);
    value = Number(wide);
    // Casting back catches what the narrower type cannot hold: for uint32_t, "4294967296" becomes
    // 0 and "-1" becomes 4294967295, and neither equals the number read.
    return !text.empty() && *end == 0 && errno == 0 && (long long)value == wide;
}
template <typename Number>
bool Parse(const std::string& text, std::vector<Number>& values) {
    values.clear();
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        // The new element is parsed in place, so a failure leaves the list partly filled. "1,,7"
        // fails at its empty item.
        if (!Parse(item, values.emplace_back())) return false;
    }
    return true;
}

}  // namespace

std::string SeedsText(const std::vector<uint32_t>& seeds) {
    return Text(seeds);
}

bool ParseSeeds(const std::string& text, std::vector<uint32_t>& seeds) {
    return Parse(text, seeds);
}

std::string AuditShare::Line() const {
    std::string line;
    VisitWords(*this, [&](const std::string& name, const auto& value) {
        line += (line.empty() ? "" : " ") + name + "=" + Text(value);
    });
    return line;
}

bool AuditShare::FromLine(const std::string& line, AuditShare& share) {
    std::map<std::string, std::string> words;
    std::stringstream in(line);
    for (std::string word; in >> word;) {
        const size_t equals = word.find('=');
        if (equals == std::string::npos) return false;
        // Only the first equals sign splits a word. A name given twice keeps its last value, and a
        // name that VisitWords does not ask for is ignored.
        words[word.substr(0, equals)] = word.substr(equals + 1);
    }
    bool fine = true;
    VisitWords(share, [&](const std::string& name, auto& value) {
        const auto word = words.find(name);
        // After the first missing or bad word nothing more is parsed, so a refused share is left
        // partly filled.
        fine = fine && word != words.end() && Parse(word->second, value);
    });
    return fine;
}

std::string Fingerprint(const std::string& bytes) {
    Tovi::Md5Context context;
    Tovi::Md5Init(context);
    Tovi::Md5Update(context, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    uint8_t digest[16];
    Tovi::Md5Final(context, digest);
    std::string hex;
    for (const uint8_t byte : digest) {
        char pair[3];
        // The padding keeps leading zeros: byte 10 gives "0a", and the 16 bytes always give 32
        // characters.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

std::map<std::string, AuditShare> ReadAuditShares(const std::string& path, std::string& error) {
    std::map<std::string, AuditShare> shares;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return shares;
    }
    for (std::string line; std::getline(in, line);) {
        AuditShare share;
        // Each line starts from a fresh share, so a refused line leaves nothing behind; a later
        // line for the same level replaces the earlier one.
        if (AuditShare::FromLine(line, share)) shares[share.level] = share;
    }
    return shares;
}

std::string CheckBuildShare(const std::map<std::string, AuditShare>& shares, const std::string& level,
                            const std::string& bytes, const std::vector<int>& powers) {
    const auto found = shares.find(level);
    if (found == shares.end())
        return "the build fired no share of the shot audit at the level (built with --only or --audit 0?)";
    const AuditShare& share = found->second;
    if (share.fingerprint != Fingerprint(bytes))
        return "the build's share of the shot audit was fired at other bytes than the level's file";
    const ShotAuditOptions wanted = BuildAudit(powers);
    const ShotAuditOptions& had = share.options;
    const ShotAuditResult& r = share.result;
    // Matching options are not enough: the figures must also show as many games and first shots as
    // the wanted aims. With 40 aims wanted, a share of 39 first shots is short.
    if (had.aims != wanted.aims || had.wholeGames != wanted.wholeGames || had.wholeBefore != wanted.wholeBefore ||
        had.gameStride != wanted.gameStride || had.maxSteps != wanted.maxSteps || had.seeds != wanted.seeds ||
        had.powers != wanted.powers || r.games != wanted.aims || r.firstShots != wanted.aims)
        return "the build's share of the shot audit is short: " + std::to_string(r.firstShots) + " first shots of " +
               std::to_string(had.aims) + " aims, " + std::to_string(had.wholeGames) + " games played whole, seeds " +
               Text(had.seeds) + ", powers " + Text(had.powers) + "; the build's audit fires " +
               std::to_string(wanted.aims) + ", plays " + std::to_string(wanted.wholeGames) + " whole, seeds " +
               Text(wanted.seeds) + ", powers " + Text(wanted.powers);
    return {};
}

}  // namespace Levels
