#pragma once
// A looping chiptune from a small text score, rendered by the same voices as the effects.
//
//   tempo 132                 beats per minute; one step is a sixteenth note
//   rate 22050
//   peakDb -3
//   instrument lead wave=square duty=0.25 attack=0.005 decay=0.1 sustain=0.5 release=0.05 volume=0.3
//   drum k wave=sine freq=160 freqEnd=45 attack=0 decay=0.12 sustain=0 hold=0 release=0.02
//   pattern a
//   lead  c5 - e5 . g5 - - . | ...      a note, "-" holds it one more step, "." is silence
//   drums k . h . s . h .              drum names trigger their own sound
//   end
//   song a a b a
//
// Every track of a pattern has the same number of steps. The song loops: notes that ring past the end
// are folded onto the start, so the last sample leads straight into the first.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "sfxgen/Voice.h"

namespace cloudhop {

class Score {
public:
    /// Throws ContentError naming the file, the line and the problem.
    static Score parse(const std::string& text, const std::string& file);
    WavWriter::Sound render() const;
    /// Length of one pass of the song in seconds.
    double seconds() const;

    struct Event {
        VoiceParams voice;  ///< with the pitch and gate of the note
        long step = 0;
    };

    double tempo = 120;
    int rate = 22050;
    double peakDb = -3;
    long steps = 0;
    std::vector<Event> events;

private:
    double stepSeconds() const { return 60.0 / tempo / 4.0; }
};

}  // namespace cloudhop
