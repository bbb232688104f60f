#include "hosts/subcircuit/SubcircuitText.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/subcircuit/SpiceNames.h"
#include "hosts/subcircuit/SpiceSeries.h"
#include "hosts/subcircuit/SubcircuitError.h"

#include <cmath>

using mdxfiles::SeriesRow;
using program_kit::round_trip_text;

namespace subcircuit {

namespace {

const char kSinChain[] = "sin-chain";
const char kBSource[] = "b-source";

void comment(std::string& text, std::string_view line)
{
    text += '*';
    if (!line.empty()) {
        text += ' ';
        text += comment_text(line);
    }
    text += '\n';
}

// The constant source is written when a row makes up the constant, and also when no row
// is a sine: a subcircuit always holds a source between its pins.
bool has_constant_source(const SpiceSeries& series)
{
    return series.constant.has_value() || series.sines.empty();
}

std::string constant_rows_text(const SpiceSeries& series)
{
    std::string rows;
    for (std::size_t i = 0; i < series.constant_rows.size(); ++i) {
        rows += (i == 0 ? "" : ", ") + std::to_string(series.constant_rows[i]);
    }
    return rows;
}

void describe(std::string& text, const SpiceSeries& series, const SubcircuitRequest& request)
{
    const bool voltage = request.kind == SourceKind::voltage;
    comment(text, "");
    if (voltage) {
        comment(text, "pins p (+) and n (-): a voltage source, V(p) - V(n) = e(t); its current");
        comment(text, "  flows from p through it to n, as in a V source (harmonode.cm: %vd(p n))");
    } else {
        comment(text, "pins p and n: a current source, e(t) flows from p through it to n and");
        comment(text, "  into the circuit at n, as in an I source (harmonode.cm: %id(p n))");
    }
    comment(text, "e(t) = c + sum of A*sin(2*pi*f*t + phi) over the rows of frequency f other");
    comment(text, "  than 0; c: the first row's amplitude when its frequency is 0, plus");
    comment(text, "  A*sin(phi) of each row of frequency 0");
    if (series.constant) {
        comment(text, "  c = " + round_trip_text(*series.constant) + " (rows " +
                          constant_rows_text(series) + ")");
    }
    if (request.form == SubcircuitForm::sin_chain) {
        const std::string letter = voltage ? "V" : "I";
        comment(text, std::string(voltage ? "sources in series" : "sources side by side") + ": " +
                          letter + "DC holds c, " + letter +
                          "k the row k as SIN(0 A f 0 0 PHASE), PHASE in degrees");
    } else {
        comment(text, std::string("one B source: ") + (voltage ? "V=" : "I=") +
                          "c + A*sin(2*pi*f*time+phi) per row, phi in radians");
    }
    comment(text, "  (a row of negative frequency -f: the frequency f with -A and -phi)");
    comment(text, "use: .include this file, then X1 a b " + request.name);
}

void sin_chain(std::string& text, const SpiceSeries& series, const SubcircuitRequest& request)
{
    const bool voltage = request.kind == SourceKind::voltage;
    const char letter = voltage ? 'V' : 'I';
    const std::size_t elements = series.sines.size() + (has_constant_source(series) ? 1 : 0);
    std::size_t placed = 0;
    // In series the element j runs from node k<j> to k<j+1>, the first from p, the last to n.
    const auto element = [&](const std::string& name, const std::string& value) {
        text += letter;
        text += name;
        if (!voltage || placed == 0) {
            text += " p";
        } else {
            text += " k";
            text += std::to_string(placed);
        }
        if (!voltage || placed + 1 == elements) {
            text += " n";
        } else {
            text += " k";
            text += std::to_string(placed + 1);
        }
        text += ' ';
        text += value;
        text += '\n';
        ++placed;
    };
    if (has_constant_source(series)) {
        element("DC", std::string("DC ") += round_trip_text(series.constant.value_or(0.0)));
    }
    for (const SpiceSine& sine : series.sines) {
        std::string value = "SIN(0 ";
        value += round_trip_text(sine.amplitude);
        value += ' ';
        value += round_trip_text(sine.frequency);
        value += " 0 0 ";
        value += round_trip_text(degrees_of(sine.phase));
        value += ')';
        element(std::to_string(sine.row), value);
    }
}

// A*sin(2*pi*f*time+phi): (2*pi*f)*time + phi as the library computes (f*2*pi)*t + phi,
// the sine times A; a sign of A or phi becomes the operator before it, which is exact.
std::string sine_term(const SpiceSine& sine)
{
    std::string term = round_trip_text(std::fabs(sine.amplitude));
    term += "*sin(2*pi*";
    term += round_trip_text(sine.frequency);
    term += "*time";
    if (sine.phase != 0.0) {
        term += std::signbit(sine.phase) ? '-' : '+';
        term += round_trip_text(std::fabs(sine.phase));
    }
    term += ')';
    return term;
}

void b_source(std::string& text, const SpiceSeries& series, const SubcircuitRequest& request)
{
    text += request.kind == SourceKind::voltage ? "B1 p n V=" : "B1 p n I=";
    bool first = true;
    if (has_constant_source(series)) {
        text += round_trip_text(series.constant.value_or(0.0));
        first = false;
    }
    for (const SpiceSine& sine : series.sines) {
        const bool negative = std::signbit(sine.amplitude);
        if (!first) text += negative ? "\n+ -" : "\n+ +";
        if (first && negative) text += '-';
        text += sine_term(sine);
        first = false;
    }
    text += "\n";
}

}  // namespace

std::optional<SubcircuitForm> parse_subcircuit_form(std::string_view name)
{
    if (name == kSinChain) return SubcircuitForm::sin_chain;
    if (name == kBSource) return SubcircuitForm::b_source;
    return std::nullopt;
}

const char* subcircuit_form_name(SubcircuitForm form)
{
    return form == SubcircuitForm::sin_chain ? kSinChain : kBSource;
}

std::string subcircuit_text(const std::vector<SeriesRow>& rows, const SubcircuitRequest& request)
{
    if (!is_spice_name(request.name)) {
        throw SubcircuitError("the name \"" + comment_text(request.name) +
                              "\" is no SPICE name (a letter, then letters, digits and _)");
    }
    const SpiceSeries series = spice_series(rows);
    std::string text;
    for (const std::string& line : request.comments) comment(text, line);
    describe(text, series, request);
    text += ".subckt " + request.name + " p n\n";
    if (request.form == SubcircuitForm::sin_chain) {
        sin_chain(text, series, request);
    } else {
        b_source(text, series, request);
    }
    text += ".ends " + request.name + "\n";
    return text;
}

std::size_t subcircuit_elements(const std::vector<SeriesRow>& rows, SubcircuitForm form)
{
    if (form == SubcircuitForm::b_source) return 1;
    const SpiceSeries series = spice_series(rows);
    return series.sines.size() + (has_constant_source(series) ? 1 : 0);
}

}  // namespace subcircuit
