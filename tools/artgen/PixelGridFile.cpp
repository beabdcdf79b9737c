/*
 * Reads a text of hand-drawn icons line by line and turns each finished grid into a canvas that
 * can be looked up by name. A small state machine moves from the top level into a key block or a
 * picture, and back at the word end. Key entries pile up in one map, so a character must be
 * defined before the first picture that uses it. Bad input stops the parse with a ContentError, so
 * no half-filled result is returned.
 */
#include "artgen/PixelGridFile.h"

#include <sstream>

#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

// Drops the carriage return left by Windows line endings too, which would otherwise count as one
// more pixel in a row.
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) { s.pop_back(); }
    return s;
}

}  // namespace

PixelGridFile PixelGridFile::parse(const std::string& text, const std::string& file, const Palette& palette) {
    PixelGridFile out;
    out.file_ = file;
    std::map<char, Rgba> key;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    enum class Mode { Top, Key, Picture } mode = Mode::Top;
    std::string name;
    int pictureLine = 0;
    std::vector<std::string> rows;
    auto where = [&] { return "line " + std::to_string(number); };
    while (std::getline(in, line)) {
        ++number;
        line = trimRight(line);
        if (mode == Mode::Top) {
            std::istringstream words(line);
            std::string word, arg;
            if (!(words >> word) || word[0] == '#') { continue; }
            if (word == "key") {
                mode = Mode::Key;
            } else if (word == "icon" && (words >> arg)) {
                if (out.pictures_.count(arg)) { throw ContentError(file, where(), arg, "picture named twice"); }
                name = arg;
                pictureLine = number;
                rows.clear();
                mode = Mode::Picture;
            } else {
                // An icon line without a name also lands here, because reading the name is part of
                // the condition above.
                throw ContentError(file, where(), "", "expected 'key' or 'icon NAME', got '" + line + "'");
            }
        } else if (mode == Mode::Key) {
            std::istringstream words(line);
            std::string ch, colour;
            if (!(words >> ch) || ch[0] == '#') { continue; }
            // Tested before the one-character rule, which would reject the three letters of end.
            if (ch == "end") {
                mode = Mode::Top;
                continue;
            }
            if (ch.size() != 1 || !(words >> colour)) {
                throw ContentError(file, where(), "key", "expected one character and a colour name");
            }
            // A repeated character takes the newer colour. Pictures already closed keep theirs,
            // since pixels are coloured when a picture ends.
            key[ch[0]] = colour == "clear" ? Rgba{} : palette[colour];
        } else {
            if (line == "end") {
                if (rows.empty()) { throw ContentError(file, "icon '" + name + "'", "", "has no rows"); }
                PixelCanvas c(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
                for (size_t y = 0; y < rows.size(); ++y) {
                    for (size_t x = 0; x < rows[y].size(); ++x) {
                        // at cannot miss here: each character was checked against the key when its
                        // row was read, and the key cannot change inside a picture.
                        c.set(static_cast<int>(x), static_cast<int>(y), key.at(rows[y][x]));
                    }
                }
                out.pictures_[name] = c;
                // The map sorts by name, so this list is what keeps the order of the text.
                out.order_.push_back(name);
                mode = Mode::Top;
                continue;
            }
            const std::string picture = "icon '" + name + "'";
            if (!rows.empty() && line.size() != rows[0].size()) {
                throw ContentError(file, picture, where(),
                                   "row is " + std::to_string(line.size()) + " wide, the first row is " +
                                       std::to_string(rows[0].size()));
            }
            for (char c : line) {
                if (!key.count(c)) {
                    throw ContentError(file, picture, where(), std::string("character '") + c + "' is not in the key");
                }
            }
            rows.push_back(line);
        }
    }
    if (mode == Mode::Picture) {
        throw ContentError(file, "icon '" + name + "' (line " + std::to_string(pictureLine) + ")", "", "missing 'end'");
    }
    if (mode == Mode::Key) { throw ContentError(file, "key", "", "missing 'end'"); }
    return out;
}

const PixelCanvas& PixelGridFile::operator[](const std::string& name) const {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) { throw ContentError(file_, "icon '" + name + "'", "", "no such picture"); }
    return it->second;
}

}  // namespace cloudhop
