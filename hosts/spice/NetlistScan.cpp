#include "hosts/spice/NetlistScan.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/InputFile.h"
#include "hosts/program_kit/LetterCase.h"
#include "platform/CCharacters.h"

#include <filesystem>
#include <optional>
#include <sstream>

using program_kit::HostError;
using program_kit::InputFile;
using program_kit::lower_case;
using program_kit::same_ignoring_case;

namespace spice {

namespace fs = std::filesystem;

namespace {

// Must stay in lower case, since is_binding compares it with lowered text.
const char kBindingKeyword[] = "*harmonode";

// Gives the line's size when there is nothing but blanks, which callers use as the test for an
// empty line.
std::string::size_type first_non_blank(const std::string& line)
{
    std::string::size_type at = 0;
    while (at < line.size() && is_blank(line[at])) ++at;
    return at;
}

// The line without its end-of-line comment.
std::string without_comment(const std::string& line)
{
    for (std::string::size_type at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (c == ';') return line.substr(0, at);
        // In "r1 a b$c 5 $ load" the first '$' follows a letter and stays; the text is cut at the
        // second, which follows a blank.
        if (c == '$' && (at == 0 || is_blank(line[at - 1]))) return line.substr(0, at);
        if (c == '/' && at + 1 < line.size() && line[at + 1] == '/') return line.substr(0, at);
    }
    return line;
}

std::vector<std::string> split_tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    std::istringstream stream(text);
    for (std::string token; stream >> token;) tokens.push_back(token);
    return tokens;
}

// "*harmonode" followed by a blank or the line's end, in any case.
bool is_binding(const std::string& line, std::string::size_type start)
{
    const std::string::size_type length = sizeof kBindingKeyword - 1;
    // The subtraction is unsigned, so start must not lie beyond the line's end; first_non_blank
    // guarantees that.
    if (line.size() - start < length) return false;
    if (lower_case(line.substr(start, length)) != kBindingKeyword) return false;
    return start + length == line.size() || is_blank(line[start + length]);
}

// Expects head already in lower case.
bool is_include(const std::string& head)
{
    return head == ".inc" || head == ".incl" || head == ".include";
}

// The words after a card's keyword, a quoted word (double or single quotes) kept whole
// without its quotes; nothing when a quote is not closed.
std::optional<std::vector<std::string>> arguments_of(const std::string& card)
{
    std::vector<std::string> words;
    std::string::size_type at = first_non_blank(card);
    while (at < card.size() && !is_blank(card[at])) ++at;  // the keyword
    // Quotes matter only at the start of a word: .lib 'my models.lib' tt gives "my models.lib" and
    // "tt", where split_tokens would give four pieces.
    for (at = at + first_non_blank(card.substr(at)); at < card.size();) {
        const char quote = card[at];
        std::string::size_type end = 0;
        if (quote == '"' || quote == '\'') {
            end = card.find(quote, at + 1);
            if (end == std::string::npos) return std::nullopt;
            words.push_back(card.substr(at + 1, end - at - 1));
            ++end;
        } else {
            end = at;
            while (end < card.size() && !is_blank(card[end])) ++end;
            words.push_back(card.substr(at, end - at));
        }
        at = end;
        while (at < card.size() && is_blank(card[at])) ++at;
    }
    return words;
}

// The file being read: how messages name it and which library section of it counts
// (empty: all of it).
struct SourceFile {
    std::string name;
    std::string section;
    std::string key;  // the file's identity with its section, to see loops
};

class NetlistReader {
public:
    explicit NetlistReader(NetlistScan& scan) : scan_(scan) {}

    void read(const std::string& text, const SourceFile& file, bool is_netlist)
    {
        open_.push_back(file.key);
        std::istringstream stream(text);
        std::string line;
        bool in_section = file.section.empty();
        bool card_open = false;  // a continuation line may extend the last card
        for (int number = 1; std::getline(stream, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (is_netlist && number == 1) continue;  // the title

            const auto start = first_non_blank(line);
            if (start == line.size()) continue;
            const std::string card_text = without_comment(line.substr(start));
            const std::vector<std::string> tokens = split_tokens(card_text);
            const std::string head = tokens.empty() ? "" : lower_case(tokens.front());
            if (!file.section.empty()) {
                // A library file: only its section counts; its .lib lines open sections.
                if (!in_section) {
                    in_section = head == ".lib" && tokens.size() == 2 &&
                                 same_ignoring_case(tokens[1], file.section);
                    if (in_section) found_section_ = true;
                    continue;
                }
                if (head == ".endl") break;
            }

            if (line[start] == '*') {
                if (!ended_ && is_binding(line, start)) {
                    scan_.bindings.push_back(
                        {number, line.substr(start + sizeof kBindingKeyword - 1), file.name});
                }
                continue;
            }
            if (tokens.empty()) continue;

            if (in_control_) {
                if (head == ".endc") in_control_ = false;
                continue;
            }
            if (head == ".control") {
                scan_.has_control = true;
                in_control_ = true;
                card_open = false;
                continue;
            }
            if (head == ".end") {
                if (is_netlist) ended_ = true;
                continue;
            }
            if (ended_) continue;

            if (head[0] == '+') {
                if (card_open) {
                    NetlistCard& card = scan_.cards.back();
                    if (head.size() > 1) card.tokens.push_back(tokens.front().substr(1));
                    card.tokens.insert(card.tokens.end(), tokens.begin() + 1, tokens.end());
                }
                continue;
            }
            if (is_include(head) || (head == ".lib" && tokens.size() > 2)) {
                pull_in(card_text, head, file, number);
                card_open = false;
                continue;
            }

            NetlistCard card;
            card.line = number;
            card.tokens = tokens;
            card.file = file.name;
            if (!subcircuits_.empty()) card.subcircuit = subcircuits_.back();
            scan_.cards.push_back(std::move(card));
            if (head == ".subckt" && tokens.size() > 1) {
                subcircuits_.push_back(tokens[1]);
            } else if (head == ".ends" && !subcircuits_.empty()) {
                subcircuits_.pop_back();
            }
            card_open = true;
        }
        open_.pop_back();
    }

private:
    void problem(const SourceFile& file, int line, const std::string& text)
    {
        scan_.problems.push_back({line, text, file.name});
    }

    // `.include FILE` or `.lib FILE SECTION` on this line of `from`.
    void pull_in(const std::string& card_text, const std::string& head, const SourceFile& from,
                 int line)
    {
        // Read again from the card's text because the tokens split a quoted file name at its
        // blanks.
        const std::optional<std::vector<std::string>> words = arguments_of(card_text);
        const std::size_t wanted = head == ".lib" ? 2 : 1;
        if (!words || words->size() != wanted || words->front().empty()) {
            problem(from, line,
                    head == ".lib" ? "a .lib line must name a file and a section: '.lib FILE "
                                     "SECTION'"
                                   : "a " + head + " line must name one file: '" + head + " FILE'");
            return;
        }
        const fs::path named(words->front());
        SourceFile file;
        const fs::path folder = fs::path(from.name).parent_path();
        // "b.inc" named in "sub/a.inc" becomes "sub/b.inc", and "../c.inc" named there becomes
        // "c.inc".
        file.name = named.is_absolute() ? named.lexically_normal().string()
                                        : (folder / named).lexically_normal().string();
        if (wanted == 2) file.section = (*words)[1];

        std::error_code error;
        const fs::path identity = fs::weakly_canonical(file.name, error);
        // The resolved path makes different spellings of one file compare equal; the name itself
        // serves if resolving fails. With the section in the key, a library section may pull in
        // another section of the same file without counting as a loop.
        file.key = (error ? file.name : identity.string()) + "\n" + lower_case(file.section);
        for (const std::string& key : open_) {
            if (key == file.key) {
                problem(from, line,
                        file.name + (file.section.empty() ? "" : " section " + file.section) +
                            " is pulled in again while it is being read: the files include "
                            "each other in a loop");
                return;
            }
        }

        std::optional<InputFile> text;
        try {
            text.emplace(file.name, kNetlistBound);
        } catch (const HostError& refused) {
            problem(from, line, refused.what());
            return;
        }
        // One flag serves all nested reads, so the outer file's result is put aside and restored.
        // Otherwise a section already found there would be reported as not there after an inner
        // file was read.
        const bool found_before = found_section_;
        found_section_ = false;
        read(std::string(text->bytes()), file, false);
        if (!file.section.empty() && !found_section_) {
            problem(from, line, file.name + " has no section '.lib " + file.section + "'");
        }
        found_section_ = found_before;
    }

    NetlistScan& scan_;
    std::vector<std::string> open_;  // the files being read, outermost first
    std::vector<std::string> subcircuits_;
    bool in_control_ = false;
    bool ended_ = false;  // after the netlist's .end only .control blocks count
    bool found_section_ = false;
};

}  // namespace

// Apart from the newline, which getline removes, these are the characters at which split_tokens
// separates words in the C locale, so both agree on where a word ends.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

NetlistScan scan_netlist(const std::string& text, const std::string& netlist_file)
{
    NetlistScan scan;
    scan.file = netlist_file;
    SourceFile file;
    file.name = netlist_file;
    std::error_code error;
    const fs::path identity = fs::weakly_canonical(netlist_file, error);
    // Has the form pull_in gives to a file without a section, so a file that includes the netlist
    // itself is seen as a loop.
    file.key = (error ? netlist_file : identity.string()) + "\n";
    NetlistReader(scan).read(text, file, true);
    return scan;
}

}  // namespace spice
