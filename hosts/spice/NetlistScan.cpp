#include "hosts/spice/NetlistScan.h"

#include <cctype>
#include <sstream>

namespace {

const char kBindingKeyword[] = "*harmonode";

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
    if (line.size() - start < length) return false;
    if (lower_case(line.substr(start, length)) != kBindingKeyword) return false;
    return start + length == line.size() || is_blank(line[start + length]);
}

}  // namespace

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string lower_case(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool same_name(const std::string& a, const std::string& b)
{
    return lower_case(a) == lower_case(b);
}

NetlistScan scan_netlist(const std::string& text)
{
    NetlistScan scan;
    std::vector<std::string> subcircuits;
    bool in_control = false;
    bool ended = false;      // after .end only .control blocks count, as in ngspice
    bool card_open = false;  // a continuation line may extend the last card

    std::istringstream stream(text);
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) continue;  // the title

        const auto start = first_non_blank(line);
        if (start == line.size()) continue;
        if (line[start] == '*') {
            if (!ended && is_binding(line, start)) {
                scan.bindings.push_back({number, line.substr(start + sizeof kBindingKeyword - 1)});
            }
            continue;
        }

        const std::vector<std::string> tokens = split_tokens(without_comment(line.substr(start)));
        if (tokens.empty()) continue;
        const std::string head = lower_case(tokens.front());

        if (in_control) {
            if (head == ".endc") in_control = false;
            continue;
        }
        if (head == ".control") {
            scan.has_control = true;
            in_control = true;
            card_open = false;
            continue;
        }
        if (head == ".end") ended = true;
        if (ended) continue;

        if (head[0] == '+') {
            if (card_open) {
                NetlistCard& card = scan.cards.back();
                if (head.size() > 1) card.tokens.push_back(tokens.front().substr(1));
                card.tokens.insert(card.tokens.end(), tokens.begin() + 1, tokens.end());
            }
            continue;
        }

        NetlistCard card;
        card.line = number;
        card.tokens = tokens;
        if (!subcircuits.empty()) card.subcircuit = subcircuits.back();
        scan.cards.push_back(std::move(card));
        if (head == ".subckt" && tokens.size() > 1) {
            subcircuits.push_back(tokens[1]);
        } else if (head == ".ends" && !subcircuits.empty()) {
            subcircuits.pop_back();
        }
        card_open = true;
    }
    return scan;
}
