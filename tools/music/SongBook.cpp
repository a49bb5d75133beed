/*
 * Builds the fixed list of songs, each written out by its own function. Such a function starts
 * from Song's defaults, overrides what the track needs and returns the Song by value; All collects
 * the results once and hands out that one list from then on. Within a song the parts depend on
 * each other: sections pick progressions by index, patterns are laid out in sixteenths of the
 * song's own bar, and a pattern is heard only in sections that carry its part bit. Wherever the
 * lead plays, melody 0 goes with progression 0 and melody 1 with progression 1.
 */
#include "tools/music/SongBook.h"

namespace Tovi::Music {

namespace {

// Or-ed together these make a section's parts: pad, bass, arpeggio and percussion give 1 + 2 + 8 +
// 32 = 43. The sections below carry kDrums or kPerc or neither, but not both, since kPerc stands
// for the perc pattern playing alone.
constexpr unsigned kPad = Song::kPad, kBass = Song::kBass, kLead = Song::kLead, kArp = Song::kArp,
                   kDrums = Song::kDrums, kPerc = Song::kPerc;

// Fills a section in one call, so that an arrangement reads as a list. The progression must be a
// valid index into the same song's progressions. The stinger flag keeps its default of false, so a
// closing bar has to be marked after the call.
Song::Section S(int bars, int progression, unsigned parts, int melody = 0) {
    Song::Section s;
    s.bars = bars;
    s.progression = progression;
    s.parts = parts;
    s.melody = melody;
    return s;
}

// Track 0: short and triumphant, a brass tune over strings, marching drums
// and a held final chord; played once, so it ends in silence.
Song Fever() {
    Song s;
    s.file = "odetojoy.ogg";
    s.seed = 100;
    // With loops off, Frames() adds the lead-in and the tail: at 126 bpm a step is 5250 frames, so
    // the track is 2205 + 144 * 5250 + 132300 = 890505 frames long. A looping song ignores both
    // values.
    s.loops = false;
    s.tailSeconds = 3.0;
    s.leadInSeconds = 0.05;
    s.tonic = 62;  // D major
    s.bpm = 126;
    s.chordsPerBar = 2;
    // Two chords a bar give each chord eight sixteenths. Bar 2, for example, goes from degree 3 to
    // degree 4, G to A, under steps 16 to 31 of the tune.
    s.progressions = {{0, 0, 3, 4, 0, 5, 3, 4, 0, 0, 3, 1, 0, 3, 4, 4, 0, 0}};
    Song::Section last = S(1, 0, kPad | kBass | kLead | kDrums);
    // This bar begins at step 8 * 16 = 128, just where the last written note starts, and that
    // note's 16 steps fill it up to step 144. Written positions count from the start of the track,
    // so a change to the bars before it means moving the notes too.
    last.stinger = true;
    s.sections = {S(8, 0, kPad | kBass | kLead | kArp | kDrums), last};
    // The stinger bar takes the progression from its start: its chord is I.
    s.pad = Instrument::Strings();
    // Assigning a preset replaces the whole Instrument, so an adjustment like this one has to come
    // after it.
    s.pad.gain = 0.06f;
    s.bass = Instrument::PluckBass();
    s.lead = Instrument::Brass();
    s.lead.gain = 0.2f;
    s.arp = Instrument::Pluck();
    s.arp.gain = 0.06f;
    s.padCenter = 62;
    s.bassLow = 38;
    s.arpLow = 62;
    // The tune, in sixteenths and degrees of D major (0 = D4).
    s.written = {
        {0, 2, 0, 0.9f},    {2, 2, 2},           {4, 4, 4},           {8, 6, 7, 0.95f},  {14, 2, 4},
        {16, 4, 5, 0.9f},   {20, 4, 7},          {24, 4, 6, 0.9f},    {28, 2, 4},        {30, 2, 6},
        {32, 6, 7, 0.95f},  {38, 2, 6},          {40, 4, 5, 0.9f},    {44, 4, 7},        {48, 4, 5, 0.9f},
        {52, 2, 7},         {54, 2, 8},          {56, 8, 8, 0.95f},   {64, 2, 7, 0.9f},  {66, 2, 9},
        {68, 4, 11},        {72, 6, 14, 1.0f},   {78, 2, 11},         {80, 4, 12, 0.9f}, {84, 4, 10},
        {88, 4, 8, 0.9f},   {92, 2, 10},         {94, 2, 9},          {96, 4, 9, 0.9f},  {100, 4, 11},
        {104, 4, 12, 0.9f}, {108, 4, 10},        {112, 4, 11, 0.95f}, {116, 2, 8},       {118, 2, 11},
        {120, 8, 13, 1.0f}, {128, 16, 14, 1.0f},
    };
    s.bassPattern = "R-R-R-R-R-R-R-RO";
    s.arpPattern = "0.2.4.2.0.2.4.2.";
    s.kick = "X...x...X...x...";
    s.snare = "....X..o....X.ox";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.crashes = true;
    s.reverbRoom = 0.7f;
    return s;
}

// Track 1, the title: bright and inviting.
Song Title() {
    Song s;
    s.file = "1.mp3";
    s.seed = 101;
    s.tonic = 65;  // F major
    s.bpm = 112;
    // One chord a bar, so an eight-bar section goes round its four chords twice: F, C, D minor, B
    // flat for the first, and B flat, C, A minor, D minor for the second, which starts away from
    // the tonic.
    s.progressions = {{0, 4, 5, 3}, {3, 4, 2, 5}};
    s.sections = {S(4, 0, kPad | kBass | kArp | kPerc),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(4, 0, kPad | kBass | kArp),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0)};
    s.pad = Instrument::WarmPad();
    s.bass = Instrument::PluckBass();
    s.lead = Instrument::Bell();
    s.lead.gain = 0.15f;
    s.arp = Instrument::Pluck();
    s.padCenter = 62;
    s.bassLow = 36;
    s.arpLow = 65;
    s.leadLow = 69;
    s.leadHigh = 88;
    s.leadDensity = 0.5;
    // The last sixteenth leads into the next bar: while F (degree 0) goes to C (degree 4), the A
    // plays degree 3, B flat.
    s.bassPattern = "R-.R.-R.R-.R.-OA";
    s.arpPattern = "0.1.2.4.0.1.2.4.";
    s.kick = "X...x...X..x.x..";
    s.snare = "....X.......X...";
    s.hat = "x.o.x.o.x.o.x.oo";
    s.perc = "..x...x...x...x.";
    s.crashes = true;
    return s;
}

// Track 2, the main menu: relaxed seventh chords on an electric piano.
Song Menu() {
    Song s;
    s.file = "2.mp3";
    s.seed = 102;
    s.tonic = 63;  // E flat major
    s.bpm = 84;
    s.sevenths = true;
    s.progressions = {{0, 3, 2, 5}, {1, 4, 0, 3}};
    s.sections = {S(4, 0, kPad | kBass | kArp | kPerc),
                  S(8, 0, kPad | kBass | kLead | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(4, 1, kPad | kBass | kArp | kPerc),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(4, 1, kPad | kBass | kArp | kPerc)};
    // Bright: a ringing electric piano, a music box over it and a bell for the tune.
    s.pad = Instrument::EPiano();
    s.pad.fmIndex = 0.6f;
    // Strikes at steps 0, 6 and 10, held for six, four and six sixteenths. The second one falls
    // together with the fifth in the bass pattern.
    s.padPattern = "x-----x---x-----";
    s.bass = Instrument::RoundBass();
    s.lead = Instrument::Bell();
    s.lead.fmIndex = 0.45f;
    s.arp = Instrument::MusicBox();
    s.arp.gain = 0.08f;
    s.arpLow = 75;
    // Notes sit only on the off-beat eighths, steps 2, 6, 10 and 14, so they miss the beats that
    // the snare pattern marks at 4 and 12.
    s.arpPattern = "..2...4...5...4.";
    s.kit = Drums::kBrushes;
    s.padCenter = 63;
    s.bassLow = 34;
    s.leadLow = 67;
    s.leadHigh = 84;
    s.leadDensity = 0.3;
    s.bassPattern = "R-----F-R-----A-";
    s.kick = "X.......x.x.....";
    s.snare = "....x.......x...";
    s.rimForSnare = true;
    s.shakerForHat = true;
    s.hat = "o.x.o.x.o.x.o.x.";
    // The same as the hat pattern, so the rhythm carries on when the arrangement passes between
    // kDrums and kPerc sections. Change the two together to keep that.
    s.perc = "o.x.o.x.o.x.o.x.";
    s.echoSteps = 6;
    return s;
}

// Track 3, the adventure, level and challenge screens: light and curious.
Song Screens() {
    Song s;
    s.file = "3.mp3";
    s.seed = 103;
    s.tonic = 55;  // G mixolydian
    s.mode = Harmony::kMixolydian;
    s.bpm = 118;
    // Moves steps 2, 6, 10 and 14 late by 0.45 of a sixteenth, about 57 ms at this tempo, so a
    // pair of eighths lasts 2.45 and 1.55 sixteenths instead of 2 and 2.
    s.swing = 0.45;  // a shuffle
    // Degree 6 is F here, a whole tone under G, because the mixolydian seventh is lowered; in G
    // major it would be F sharp.
    s.progressions = {{0, 6, 3, 0}, {3, 6, 0, 4}};
    s.sections = {S(4, 0, kPad | kBass | kArp | kPerc),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(4, 0, kPad | kBass | kArp | kPerc),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0)};
    s.pad = Instrument::Strings();
    s.pad.gain = 0.05f;
    s.bass = Instrument::PluckBass();
    s.lead = Instrument::Marimba();
    s.lead.gain = 0.22f;
    s.arp = Instrument::Pluck();
    s.arp.gain = 0.07f;
    s.padCenter = 64;
    s.bassLow = 36;
    s.arpLow = 67;
    s.leadLow = 67;
    s.leadHigh = 86;
    s.leadDensity = 0.45;
    s.bassPattern = "R-T-F-A-R-T-F-O-";
    // Up the chord to the third above the octave and back down. On the G chord, from arpLow 67,
    // that is 67, 71, 74, 79, 83, 79, 74, 71.
    s.arpPattern = "0.1.2.4.5.4.2.1.";
    s.kick = "X.....x...X.....";
    s.snare = "....x.......x..o";
    s.rimForSnare = true;
    s.hat = "o.x.o.x.o.x.o.x.";
    s.perc = "o.x.o.x.o.x.o.x.";
    return s;
}

// Tracks 4 to 10: songs for playing, calm and unhurried.
Song DorianFlute() {
    Song s;
    s.file = "4.mp3";
    s.seed = 104;
    s.tonic = 57;  // A dorian
    s.mode = Harmony::kDorian;
    s.bpm = 90;
    s.sevenths = true;
    // The first pair goes round twice in a four-bar section and four times in an eight-bar one.
    // Degree 3 is D with a major third, since the dorian sixth is F sharp.
    s.progressions = {{0, 3}, {2, 3, 6, 4}};
    s.sections = {S(4, 0, kPad | kBass | kPerc),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(4, 0, kPad | kArp | kPerc),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1)};
    // Bright: an airy flute with its breath, a music box above and crisp hats.
    s.pad = Instrument::GlassPad();
    s.bass = Instrument::RoundBass();
    s.lead = Instrument::Flute();
    s.lead.cutoff = 9000.0f;
    s.lead.noise = 0.3f;
    s.arp = Instrument::MusicBox();
    s.arp.gain = 0.2f;
    s.arp.fmIndex = 0.35f;
    s.bass.gain = 0.17f;
    s.kit = Drums::kElectronic;
    s.hatGain = 4.0f;
    s.padCenter = 62;
    s.bassLow = 33;
    s.arpLow = 57;
    s.leadLow = 64;
    s.leadHigh = 81;
    s.leadDensity = 0.35;
    // Two short notes push into the strong beats: the root at step 7 before the fifth at step 8,
    // and the approach note at step 15 before the next bar.
    s.bassPattern = "R-----.RF-----.A";
    // The 3 is the chord's seventh because sevenths is on; without it the same character would
    // give the octave.
    s.arpPattern = "..2...3...2...4.";
    s.arpLow = 81;
    s.kick = "X.......X.......";
    s.snare = "....x.......x...";
    s.hat = "x.o.x.o.x.o.x.oo";
    s.openHat = "......x.......x.";
    s.perc = "o.o.x.o.o.o.x.o.";
    return s;
}

// Bass, kick and arpeggio share one grouping of three, three and two sixteenths, twice a bar: bass
// and arpeggio start notes at steps 0, 3, 6, 8, 11 and 14, the kick at 0, 3, 8 and 11. Moving one
// pattern alone breaks that lock.
Song MarimbaDay() {
    Song s;
    s.file = "5.mp3";
    s.seed = 105;
    s.tonic = 62;  // D major
    s.bpm = 104;
    // Both end on degree 4, A. The closing section plays the first one, so the loop turns from A
    // back to the D of the opening bar.
    s.progressions = {{0, 5, 1, 4}, {3, 0, 3, 4}};
    s.sections = {S(4, 0, kPad | kBass | kArp | kPerc),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kDrums, 1),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(4, 1, kPad | kBass | kArp | kPerc),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0)};
    s.pad = Instrument::WarmPad();
    s.pad.gain = 0.055f;
    s.bass = Instrument::PluckBass();
    s.lead = Instrument::Marimba();
    s.lead.gain = 0.24f;
    s.arp = Instrument::Pluck();
    s.arp.gain = 0.065f;
    s.padCenter = 64;
    s.bassLow = 38;
    s.arpLow = 62;
    s.leadLow = 69;
    s.leadHigh = 88;
    s.leadDensity = 0.6;
    s.bassPattern = "R-.R..F.R-.R..O.";
    s.arpPattern = "0..2..4.1..2..4.";
    s.kick = "X..x....X..x....";
    s.snare = "....x.......x...";
    s.hat = "..x...x...x...x.";
    s.perc = "x.x.x.x.x.x.x.x.";
    s.shakerForHat = false;
    s.hatGain = 3.0f;
    s.arp.filterEnv = 5000.0f;
    s.lead.fmIndex = 0.35f;
    return s;
}

Song MinorWaltz() {
    Song s;
    s.file = "6.mp3";
    s.seed = 106;
    s.tonic = 52;  // E minor
    s.mode = Harmony::kMinor;
    s.bpm = 150;
    // Makes a bar 3 * 4 = 12 sixteenths, so the bar-long patterns of this song have 12 characters,
    // not 16.
    s.beatsPerBar = 3;
    s.progressions = {{0, 5, 3, 4}, {2, 6, 0, 4}};
    // The bars are short and quick, so the tune gets 16 of them at a time: 192 steps of 4410
    // frames, or 19.2 seconds.
    s.sections = {S(8, 0, kPad | kBass),
                  S(16, 0, kPad | kBass | kLead | kPerc, 0),
                  S(16, 1, kPad | kBass | kLead | kPerc, 1),
                  S(8, 0, kPad | kBass | kArp),
                  S(16, 0, kPad | kBass | kLead | kArp | kPerc, 0),
                  S(16, 1, kPad | kBass | kLead | kArp | kPerc, 1)};
    s.pad = Instrument::Strings();
    s.pad.gain = 0.09f;
    // Rests on beat one, which the bass has to itself, and strikes on beats two and three.
    s.padPattern = "....x---x---";
    s.bass = Instrument::SoftBass();
    s.bass.gain = 0.15f;
    s.lead = Instrument::Bell();
    s.arp = Instrument::MusicBox();
    s.arp.gain = 0.1f;
    s.padCenter = 62;
    s.bassLow = 36;
    s.arpLow = 64;
    s.leadLow = 64;
    s.leadHigh = 83;
    s.leadDensity = 0.4;
    s.bassPattern = "R-----------";
    s.arpPattern = "0-2-4-";
    s.shakerForHat = true;
    // The only drum pattern needed, as no section here carries kDrums. Kick, snare and hat stay
    // empty, so a section given kDrums would need them written first.
    s.perc = "o...x...x...";
    s.fills = false;
    return s;
}

// No section carries kArp, so the arpeggio's instrument and pattern are left at their defaults.
Song SwingKeys() {
    Song s;
    s.file = "7.mp3";
    s.seed = 107;
    s.tonic = 58;  // B flat major
    s.bpm = 96;
    s.swing = 0.6;
    s.sevenths = true;
    s.progressions = {{0, 5, 1, 4}, {2, 5, 1, 4}};
    s.sections = {S(4, 0, kPad | kBass | kPerc),
                  S(8, 0, kPad | kBass | kLead | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kDrums, 1),
                  S(8, 0, kPad | kBass | kLead | kDrums, 0),
                  S(8, 1, kPad | kBass | kDrums),
                  S(8, 1, kPad | kBass | kLead | kDrums, 1)};
    s.kit = Drums::kBrushes;
    s.pad = Instrument::EPiano();
    // The strikes at steps 6 and 10 are off-beat eighths and come late with the swing, while the
    // one at step 0 stays on the beat, as do the four notes of the bass.
    s.padPattern = "x-----x-..x---..";
    s.bass = Instrument::RoundBass();
    s.lead = Instrument::Bell();
    s.lead.fmIndex = 0.3f;
    s.lead.gain = 0.14f;
    s.padCenter = 62;
    s.bassLow = 34;
    s.leadLow = 65;
    s.leadHigh = 84;
    s.leadDensity = 0.45;
    // One note a beat, the last leading into the next chord: going from B flat (degree 0) to G
    // (degree 5), the A plays degree 4, F.
    s.bassPattern = "R---T---F---A---";
    s.kick = "X.......x.......";
    s.snare = "....x.......x...";
    s.rimForSnare = true;
    s.hat = "x...x.x.x...x.x.";
    s.perc = "x...x.x.x...x.x.";
    return s;
}

Song LydianDream() {
    Song s;
    s.file = "8.mp3";
    s.seed = 108;
    s.tonic = 60;  // C lydian
    s.mode = Harmony::kLydian;
    s.bpm = 88;
    // Degree 1 is D with a major third, because the lydian fourth is F sharp; this is the chord
    // that sets the mode apart from C major.
    s.progressions = {{0, 1}, {5, 1, 0, 4}};
    // The bass is out in both four-bar sections, so its entry marks the start of the tune each
    // time.
    s.sections = {S(4, 0, kPad | kArp),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(4, 0, kPad | kArp | kPerc),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1)};
    // Bright: a glassy pad, a bell arpeggio ringing into its echo, a high flute.
    s.pad = Instrument::GlassPad();
    s.bass = Instrument::SoftBass();
    s.lead = Instrument::Flute();
    s.lead.gain = 0.14f;
    s.lead.cutoff = 4500.0f;
    s.arp = Instrument::Bell();
    s.arp.gain = 0.1f;
    s.arp.fmIndex = 0.45f;
    s.arp.echo = 0.45f;
    s.kit = Drums::kBrushes;
    s.padCenter = 64;
    s.bassLow = 36;
    s.arpLow = 72;
    s.leadLow = 72;
    s.leadHigh = 91;
    s.leadDensity = 0.3;
    s.bassPattern = "R-------R-----F-";
    s.arpPattern = "0.2.4.2.1.2.4.5.";
    s.kick = "X.........X.....";
    s.snare = "........x.......";
    s.rimForSnare = true;
    s.hat = "o.x.o.x.o.x.o.x.";
    s.perc = "..o...o...o...o.";
    // The arpeggio plays on even steps and the echo comes three sixteenths later, so a note at
    // step 0 first returns at step 3, between two notes. An even number would put it on top of a
    // later one.
    s.echoSteps = 3;
    s.echoFeedback = 0.45f;
    s.reverbRoom = 0.8f;
    return s;
}

Song MinorChip() {
    Song s;
    s.file = "9.mp3";
    s.seed = 109;
    s.tonic = 54;  // F sharp minor
    s.mode = Harmony::kMinor;
    s.bpm = 100;
    s.progressions = {{0, 5, 2, 6}, {3, 0, 5, 6}};
    // The tune rests in the last four bars while the drums go on. Their final chord, degree 6 (E),
    // steps up to F sharp minor as the loop starts again.
    s.sections = {S(4, 0, kPad | kBass | kArp),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(8, 1, kPad | kBass | kLead | kDrums, 1),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(4, 1, kPad | kArp | kPerc),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(4, 0, kPad | kBass | kArp | kDrums)};
    // Bright: an open square lead, a pad with its filter up and crisp hats.
    s.pad = Instrument::WarmPad();
    s.pad.cutoff = 1300.0f;
    s.bass = Instrument::PluckBass();
    s.bass.gain = 0.13f;
    s.lead = Instrument::SquareLead();
    s.lead.gain = 0.14f;
    s.lead.cutoff = 5000.0f;
    s.lead.filterEnv = 4000.0f;
    s.kit = Drums::kElectronic;
    s.hatGain = 4.0f;
    s.arp = Instrument::Marimba();
    s.arp.gain = 0.12f;
    s.arp.fmIndex = 0.4f;
    s.padCenter = 61;
    s.bassLow = 35;
    s.arpLow = 78;
    s.leadLow = 66;
    s.leadHigh = 85;
    s.leadDensity = 0.55;
    // Notes last three, three and two sixteenths, twice a bar, with the octave as the last of them
    // at step 14.
    s.bassPattern = "R-.R-.R-R-.R-.O-";
    s.arpPattern = "0.2.4.2.0.2.4.2.";
    s.kick = "X.......X..x....";
    s.snare = "....x.......x...";
    s.hat = "x.o.x.o.x.o.x.o.";
    s.perc = "x.o.x.o.x.o.x.o.";
    return s;
}

Song Lullaby() {
    Song s;
    s.file = "10.mp3";
    s.seed = 110;
    s.tonic = 56;  // A flat major
    s.bpm = 76;
    // The closing section has four bars and so plays the second progression once. It ends on
    // degree 4, E flat, which leads home to A flat at the loop.
    s.progressions = {{0, 2, 3, 0}, {5, 3, 1, 4}};
    s.sections = {S(4, 0, kPad | kBass | kArp),
                  S(8, 0, kPad | kBass | kLead | kArp | kPerc, 0),
                  S(8, 1, kPad | kBass | kLead | kArp | kDrums, 1),
                  S(8, 0, kPad | kBass | kLead | kArp | kDrums, 0),
                  S(4, 1, kPad | kBass | kArp),
                  S(4, 1, kPad | kBass | kLead | kArp | kPerc, 1)};
    // Bright: airy strings, a music box that rings and a shaker over the brushes.
    s.pad = Instrument::Strings();
    s.pad.gain = 0.05f;
    s.pad.cutoff = 2400.0f;
    s.bass = Instrument::SoftBass();
    s.lead = Instrument::MusicBox();
    s.lead.fmIndex = 0.3f;
    s.arp = Instrument::EPiano();
    s.arp.gain = 0.09f;
    s.arp.fmIndex = 0.6f;
    s.hatGain = 2.0f;
    s.padCenter = 63;
    s.bassLow = 36;
    s.arpLow = 56;
    s.leadLow = 68;
    s.leadHigh = 87;
    s.leadDensity = 0.35;
    s.bassPattern = "R-------F-------";
    // The chords here have no seventh, so 3 is the octave and sounds the same pitch as 4: the
    // upper root returns at steps 4, 8 and 12.
    s.arpPattern = "0.2.4.2.3.2.4.2.";
    s.kick = "X.......o.......";
    s.snare = "........x.......";
    s.rimForSnare = true;
    s.shakerForHat = true;
    s.hat = "o.x.o.x.o.x.o.x.";
    s.perc = "o.x.o.x.o.x.o.x.";
    s.fills = false;
    s.reverbRoom = 0.75f;
    return s;
}

}  // namespace

const std::vector<Song>& SongBook::All() {
    // Built on the first call and kept until the program ends, so references to a song stay valid,
    // as Sequencer needs, since it holds its Song by reference. The position in the list is the
    // track number, so the order must not change.
    static const std::vector<Song> songs = {Fever(),       Title(),      Menu(),       Screens(),
                                            DorianFlute(), MarimbaDay(), MinorWaltz(), SwingKeys(),
                                            LydianDream(), MinorChip(),  Lullaby()};
    return songs;
}

}  // namespace Tovi::Music
