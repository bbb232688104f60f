#include "hosts/spice/Bindings.h"
#include "host/HarmonodeModel.h"
#include "hosts/program_kit/LetterCase.h"
#include "platform/CCharacters.h"

#include <algorithm>
#include <optional>
#include <tuple>

using embedding::SourceKind;
using program_kit::lower_case;
using program_kit::same_ignoring_case;

namespace spice {

namespace {

// Compared with lower-cased tokens, so it must itself stay in lower case.
const char kExternal[] = "external";
const char kSourceForm[] = "'NAME n+ n- external'";

// A binding line as written, before it is matched with its source.
struct ParsedBinding {
    int line = 0;
    std::string file;
    std::string name;
    // Optional, so that a key not given differs from one given empty: CH="" counts as given, and a
    // second CH is then refused.
    std::optional<std::string> ch;
    std::optional<std::string> type;
};

// Reads one line from left to right with a single cursor. It only moves forward, so a reader
// serves for one read(). The line and the problem list are held by reference and must outlive the
// reader.
class BindingReader {
public:
    BindingReader(const BindingLine& line, std::vector<NetlistProblem>& problems)
        : text_(line.text), line_(line.line), file_(line.file), problems_(problems)
    {
    }

    // The binding, or nothing when the line is malformed (the problem is recorded).
    std::optional<ParsedBinding> read()
    {
        ParsedBinding binding;
        binding.line = line_;
        binding.file = file_;
        binding.name = next_word();
        // An equals sign in the first word means the name was left out; otherwise 'CH=a.txt
        // TYPE=V_Src' would bind a source called 'CH=a.txt'.
        if (binding.name.empty() || binding.name.find('=') != std::string::npos) {
            return fail(
                "a *harmonode line must name its source first: "
                "'*harmonode NAME CH=<path> TYPE=<V_Src|I_Src>'");
        }
        // Each round starts on the first character of a key and ends just after its value. The
        // first problem ends the reading, so a line adds at most one.
        for (skip_blanks(); at_ < text_.size(); skip_blanks()) {
            const std::string::size_type start = at_;
            while (at_ < text_.size() && text_[at_] != '=' && !is_blank(text_[at_])) ++at_;
            const std::string key = text_.substr(start, at_ - start);
            // The key must touch its equals sign: 'CH = a.txt' stops at the blank and is refused
            // with 'CH' as the text found.
            if (at_ == text_.size() || text_[at_] != '=') {
                return fail("expected KEY=VALUE in the binding of " + binding.name + ", found '" +
                            key + "'");
            }
            ++at_;
            // The value is read before the key is judged, so an unknown key with an unclosed quote
            // is reported for the quote.
            std::optional<std::string> value = next_value(binding.name);
            if (!value) return std::nullopt;
            const std::string folded = lower_case(key);
            // Keys match in any case. Pointing at the field lets both keys share the check for a
            // repeated key and the assignment.
            std::optional<std::string>* slot = folded == lower_case(kParameterFile) ? &binding.ch
                                               : folded == lower_case(kParameterKind)
                                                   ? &binding.type
                                                   : nullptr;
            if (slot == nullptr) {
                return fail("unknown key '" + key + "' in the binding of " + binding.name +
                            " (the keys are " + kParameterFile + " and " + kParameterKind + ")");
            }
            if (*slot) return fail(key + " is given twice in the binding of " + binding.name);
            *slot = std::move(value);
        }
        // Only a missing key fails here; an empty value has filled its field and passes.
        if (!binding.ch) return fail("the binding of " + binding.name + " has no CH");
        if (!binding.type) return fail("the binding of " + binding.name + " has no TYPE");
        return binding;
    }

private:
    void skip_blanks()
    {
        while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
    }

    // Returns an empty string at the end of the text, which read() takes as a missing name.
    std::string next_word()
    {
        skip_blanks();
        const std::string::size_type start = at_;
        while (at_ < text_.size() && !is_blank(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    // One token, or a double-quoted text (the quotes are not part of the value).
    std::optional<std::string> next_value(const std::string& name)
    {
        const std::string::size_type start = at_;
        if (at_ < text_.size() && text_[at_] == '"') {
            const std::string::size_type close = text_.find('"', at_ + 1);
            if (close == std::string::npos) {
                return fail("a double quote is not closed in the binding of " + name);
            }
            at_ = close + 1;
            // Without this check, 'CH="a.txt"TYPE=V_Src' would be read as two pairs although
            // nothing separates them.
            if (at_ < text_.size() && !is_blank(text_[at_])) {
                return fail("a blank must follow the closing double quote in the binding of " +
                            name);
            }
            // start is the opening quote, so both quotes are left out: for "ab" at 0 the closing
            // quote is at 3 and the length is 2.
            return text_.substr(start + 1, close - start - 1);
        }
        while (at_ < text_.size() && !is_blank(text_[at_])) ++at_;
        // An unquoted value runs to the next blank and may be empty; an equals sign or a later
        // quote in it is an ordinary character.
        return text_.substr(start, at_ - start);
    }

    // Returns nullopt_t rather than an optional, so that read() and next_value(), whose optional
    // types differ, can both return it directly.
    std::nullopt_t fail(const std::string& text)
    {
        problems_.push_back({line_, text, file_});
        return std::nullopt;
    }

    const std::string& text_;
    int line_;
    const std::string& file_;
    std::vector<NetlistProblem>& problems_;
    std::string::size_type at_ = 0;
};

bool is_source_card(const NetlistCard& card)
{
    const char head = ToLowerC(card.tokens[0][0]);
    return head == 'v' || head == 'i';
}

// Wider than has_source_form: the word may stand anywhere after the name, so a card such as 'V1 a
// b dc 0 external' still counts as external and can be reported for its form.
bool is_external(const NetlistCard& card)
{
    return std::any_of(card.tokens.begin() + 1, card.tokens.end(),
                       [](const std::string& token) { return lower_case(token) == kExternal; });
}

// Name, two nodes and the word itself: 'V1 a b external' passes.
bool has_source_form(const NetlistCard& card)
{
    return card.tokens.size() == 4 && lower_case(card.tokens[3]) == kExternal;
}

SourceKind kind_of(const NetlistCard& card)
{
    return ToLowerC(card.tokens[0][0]) == 'v' ? SourceKind::kVoltage : SourceKind::kCurrent;
}

const char* kind_name(SourceKind kind)
{
    return kind == SourceKind::kVoltage ? "a voltage source" : "a current source";
}

// Case does not matter; for other text the result is empty and the caller reports the problem.
std::optional<SourceKind> kind_of_type(const std::string& type)
{
    const std::string folded = lower_case(type);
    if (folded == lower_case(kKindVoltage)) return SourceKind::kVoltage;
    if (folded == lower_case(kKindCurrent)) return SourceKind::kCurrent;
    return std::nullopt;
}

// CH as the instance gets it: a relative name taken from the netlist's folder, in whatever
// file the binding is (the rule of the code model, which knows only ngspice's input
// directory).
std::string resolved_file(const ParsedBinding& binding, const std::filesystem::path& netlist_folder)
{
    // Always set here, because read() refuses a binding without CH.
    const std::string& ch = *binding.ch;
    const std::filesystem::path path(ch);
    // An empty name stays empty; joined to the folder it would name the folder itself.
    if (ch.empty() || path.is_absolute()) return ch;
    // Normalising works on the text alone, without touching the disk: '../data/h.txt' from
    // '/sim/run' becomes '/sim/data/h.txt'.
    return (netlist_folder / path).lexically_normal().string();
}

// Checks of the external source cards on their own.
void check_external_cards(const NetlistScan& scan, const std::vector<ParsedBinding>& bindings,
                          std::vector<NetlistProblem>& problems)
{
    for (const NetlistCard& card : scan.cards) {
        if (!is_source_card(card) || !is_external(card)) continue;
        const std::string& name = card.tokens[0];
        if (!card.subcircuit.empty()) {
            problems.push_back({card.line,
                                "the external source " + name + " is inside .subckt " +
                                    card.subcircuit +
                                    "; harmonode-spice drives top-level sources only: inside "
                                    "subcircuits use the ngspice code model harmonode.cm "
                                    "(docs/ngspice.md)",
                                card.file});
            continue;
        }
        if (!has_source_form(card)) {
            problems.push_back({card.line,
                                "the external source " + name + " must be written " + kSourceForm +
                                    ", exactly four tokens (ngspice 39 crashes on forms such as "
                                    "'V1 a b dc 0 external')",
                                card.file});
            continue;
        }
        const bool bound =
            std::any_of(bindings.begin(), bindings.end(),
                        [&](const ParsedBinding& b) { return same_ignoring_case(b.name, name); });
        if (!bound) {
            problems.push_back({card.line,
                                "the external source " + name + " has no *harmonode binding",
                                card.file});
        }
    }
}

const NetlistCard* top_level_source(const NetlistScan& scan, const std::string& name)
{
    for (const NetlistCard& card : scan.cards) {
        if (card.subcircuit.empty() && is_source_card(card) &&
            same_ignoring_case(card.tokens[0], name)) {
            return &card;
        }
    }
    return nullptr;
}

bool external_in_subcircuit(const NetlistScan& scan, const std::string& name)
{
    return std::any_of(scan.cards.begin(), scan.cards.end(), [&](const NetlistCard& card) {
        return !card.subcircuit.empty() && is_source_card(card) && is_external(card) &&
               same_ignoring_case(card.tokens[0], name);
    });
}

}  // namespace

BindingCheck check_bindings(const NetlistScan& scan, const std::filesystem::path& netlist_folder)
{
    BindingCheck check;
    check.problems = scan.problems;
    std::vector<ParsedBinding> parsed;
    for (const BindingLine& line : scan.bindings) {
        std::optional<ParsedBinding> binding = BindingReader(line, check.problems).read();
        if (!binding) continue;
        const auto earlier = std::find_if(
            parsed.begin(), parsed.end(),
            [&](const ParsedBinding& b) { return same_ignoring_case(b.name, binding->name); });
        if (earlier != parsed.end()) {
            const std::string first = earlier->file == line.file
                                          ? "line " + std::to_string(earlier->line)
                                          : earlier->file + ":" + std::to_string(earlier->line);
            check.problems.push_back(
                {line.line, binding->name + " is bound twice (first on " + first + ")", line.file});
            continue;
        }
        parsed.push_back(std::move(*binding));
    }
    check_external_cards(scan, parsed, check.problems);

    for (const ParsedBinding& binding : parsed) {
        const std::optional<SourceKind> wanted = kind_of_type(*binding.type);
        if (!wanted) {
            check.problems.push_back({binding.line,
                                      "TYPE=" + *binding.type + " in the binding of " +
                                          binding.name + " is neither V_Src nor I_Src",
                                      binding.file});
            continue;
        }
        const NetlistCard* card = top_level_source(scan, binding.name);
        if (card == nullptr) {
            if (!external_in_subcircuit(scan, binding.name)) {
                check.problems.push_back({binding.line,
                                          binding.name +
                                              " is bound, but the netlist has no source " +
                                              binding.name + " at its top level",
                                          binding.file});
            }
            continue;
        }
        if (!is_external(*card)) {
            const std::string where = binding.file == card->file
                                          ? "line " + std::to_string(binding.line)
                                          : binding.file + ":" + std::to_string(binding.line);
            check.problems.push_back({card->line,
                                      "the source " + card->tokens[0] + " is bound (" + where +
                                          ") but is not written " + kSourceForm,
                                      card->file});
            continue;
        }
        if (!has_source_form(*card)) continue;  // reported with the card
        if (kind_of(*card) != *wanted) {
            check.problems.push_back({binding.line,
                                      card->tokens[0] + " is " + kind_name(kind_of(*card)) +
                                          ", but its binding says TYPE=" + *binding.type,
                                      binding.file});
            continue;
        }
        HarmonodeBinding bound;
        bound.name = card->tokens[0];
        bound.kind = *wanted;
        bound.ch = resolved_file(binding, netlist_folder);
        bound.type = *binding.type;
        bound.positive_node = lower_case(card->tokens[1]);
        bound.negative_node = lower_case(card->tokens[2]);
        bound.line = card->line;
        bound.file = card->file;
        check.bindings.push_back(std::move(bound));
    }
    // The netlist's problems first, then the included files' by name, each by line.
    const auto order = [&](const NetlistProblem& problem) {
        return std::tuple<bool, const std::string&, int>(problem.file != scan.file, problem.file,
                                                         problem.line);
    };
    std::stable_sort(
        check.problems.begin(), check.problems.end(),
        [&](const NetlistProblem& a, const NetlistProblem& b) { return order(a) < order(b); });
    return check;
}

}  // namespace spice
