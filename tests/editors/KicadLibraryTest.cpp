// The KiCad symbol library symbols/kicad/harmonode.kicad_sym without KiCad: the file is
// read as the S-expressions KiCad reads (balanced lists, quoted strings), each symbol has
// the properties KiCad 6 (Spice_*) and KiCad 7 and later (Sim.*) take a simulation model
// from and its two pins; and the netlist lines KiCad writes from those properties, a
// subcircuit call per source and an .include of harmonode-sources.lib, run in the real
// ngspice with the built harmonode.cm and give the same waves as the circuit with SIN
// sources of the same tables between the same nets.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/editors/EditorNetlist.h"
#include "tests/spice/SineNetlist.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSymbols = fs::path(HX_SOURCE_DIR) / "symbols" / "kicad";

// An S-expression: an atom (a bare word or a quoted string, unquoted) or a list.
struct Node {
    bool is_list = false;
    std::string atom;
    std::vector<Node> items;

    // The first list item "(head ...)" of this list, or nullptr.
    const Node* child(const std::string& head) const
    {
        for (const Node& item : items) {
            if (item.is_list && !item.items.empty() && item.items[0].atom == head) return &item;
        }
        return nullptr;
    }
};

// Reads one S-expression the way KiCad's reader does; throws on unbalanced lists,
// unterminated strings and text after the end.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    Node document()
    {
        Node root = expression();
        skip_space();
        if (at_ != text_.size()) fail("text after the library's closing parenthesis");
        return root;
    }

private:
    void fail(const std::string& what) const
    {
        throw std::runtime_error(what + " at byte " + std::to_string(at_));
    }
    void skip_space()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    Node expression()
    {
        skip_space();
        if (at_ == text_.size()) fail("unexpected end of the file");
        Node node;
        if (text_[at_] == '(') {
            node.is_list = true;
            ++at_;
            for (skip_space(); at_ < text_.size() && text_[at_] != ')'; skip_space()) {
                node.items.push_back(expression());
            }
            if (at_ == text_.size()) fail("a list without its closing parenthesis");
            ++at_;
        } else if (text_[at_] == ')') {
            fail("a closing parenthesis without its list");
        } else if (text_[at_] == '"') {
            for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
                if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
                node.atom += text_[at_];
            }
            if (at_ == text_.size()) fail("a string without its closing quote");
            ++at_;
        } else {
            while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) &&
                   text_[at_] != '(' && text_[at_] != ')') {
                node.atom += text_[at_++];
            }
        }
        return node;
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

struct SymbolCase {
    const char* name;
    const char* reference;
};

const SymbolCase kSymbolCases[] = {{"Harmonode_V", "V"}, {"Harmonode_I", "I"}};

void PrintTo(const SymbolCase& c, std::ostream* out)
{
    *out << c.name;
}

const Node& library()
{
    static const std::unique_ptr<Node> root = [] {
        const std::string text = file_text((kSymbols / "harmonode.kicad_sym").string());
        return std::make_unique<Node>(Reader(text).document());
    }();
    return *root;
}

const Node* symbol(const std::string& name)
{
    for (const Node& item : library().items) {
        if (item.is_list && item.items.size() > 1 && item.items[0].atom == "symbol" &&
            item.items[1].atom == name) {
            return &item;
        }
    }
    return nullptr;
}

std::map<std::string, std::string> properties(const Node& symbol)
{
    std::map<std::string, std::string> found;
    for (const Node& item : symbol.items) {
        if (item.is_list && item.items.size() >= 3 && item.items[0].atom == "property") {
            found[item.items[1].atom] = item.items[2].atom;
        }
    }
    return found;
}

// The pins of the symbol's units: number to name.
std::map<std::string, std::string> pins(const Node& symbol)
{
    std::map<std::string, std::string> found;
    for (const Node& unit : symbol.items) {
        if (!unit.is_list || unit.items.empty() || unit.items[0].atom != "symbol") continue;
        for (const Node& item : unit.items) {
            const Node* number = item.child("number");
            const Node* name = item.child("name");
            if (item.is_list && item.items[0].atom == "pin" && number != nullptr &&
                name != nullptr && item.child("at") != nullptr && number->items.size() > 1 &&
                name->items.size() > 1) {
                found[number->items[1].atom] = name->items[1].atom;
            }
        }
    }
    return found;
}

TEST(KicadLibraryTest, IsASymbolLibraryOfKicad6)
{
    const Node& root = library();
    ASSERT_TRUE(root.is_list);
    ASSERT_FALSE(root.items.empty());
    EXPECT_EQ(root.items[0].atom, "kicad_symbol_lib");
    const Node* version = root.child("version");
    ASSERT_NE(version, nullptr);
    ASSERT_EQ(version->items.size(), 2u);
    EXPECT_EQ(version->items[1].atom, "20211014");  // the format KiCad 6 writes and reads
    EXPECT_NE(root.child("generator"), nullptr);
}

TEST(KicadLibraryTest, ReaderRefusesBrokenFiles)
{
    for (const char* broken : {"(kicad_symbol_lib (version 1)", "(a))", "(a \"b)", "(a) b", ")"}) {
        const std::string text = broken;
        EXPECT_THROW(Reader(text).document(), std::runtime_error) << broken;
    }
}

class KicadSymbolTest : public testing::TestWithParam<SymbolCase> {};

TEST_P(KicadSymbolTest, HasTheSimulationFieldsOfKicad6AndKicad7)
{
    const Node* found = symbol(GetParam().name);
    ASSERT_NE(found, nullptr) << GetParam().name;
    const std::map<std::string, std::string> fields = properties(*found);
    for (const char* name :
         {"Reference", "Value", "Footprint", "Datasheet", "Spice_Primitive", "Spice_Model",
          "Spice_Netlist_Enabled", "Spice_Node_Sequence", "Spice_Lib_File", "Sim.Library",
          "Sim.Name", "Sim.Pins", "Sim.Device"}) {
        EXPECT_EQ(fields.count(name), 1u) << name;
    }
    EXPECT_EQ(fields.at("Reference"), GetParam().reference);
    EXPECT_EQ(fields.at("Spice_Primitive"), "X");
    EXPECT_EQ(fields.at("Spice_Netlist_Enabled"), "Y");
    EXPECT_EQ(fields.at("Spice_Model"), fields.at("Value"));
    EXPECT_EQ(fields.at("Sim.Name"), fields.at("Spice_Model"));
    EXPECT_EQ(fields.at("Sim.Library"), fields.at("Spice_Lib_File"));
    // Without it KiCad 9 takes a symbol whose reference starts with V or I for its own
    // source and its value for that source's parameters ("Unknown simulation model
    // parameter 'dc'").
    EXPECT_EQ(fields.at("Sim.Device"), "SUBCKT");
    const std::map<std::string, std::string> expected_pins = {{"1", "p"}, {"2", "n"}};
    EXPECT_EQ(pins(*found), expected_pins);
}

INSTANTIATE_TEST_SUITE_P(Symbols, KicadSymbolTest, testing::ValuesIn(kSymbolCases),
                         [](const testing::TestParamInfo<SymbolCase>& test) {
                             return std::string(test.param.name);
                         });

// The subcircuit library as installed, its MDX files in the source tree's examples.
std::string sources_library()
{
    std::string text = file_text((kSymbols / "harmonode-sources.lib.in").string());
    const std::string mark = "@HARMONODE_EXAMPLES@";
    const std::string examples = (fs::path(HX_SOURCE_DIR) / "examples").string();
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
        text.replace(at, mark.size(), examples);
    }
    return text;
}

// The ports of the subcircuit, as its .subckt line names them.
std::vector<std::string> subcircuit_ports(const std::string& library_text, const std::string& name)
{
    std::istringstream lines(library_text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string keyword;
        std::string subcircuit;
        words >> keyword >> subcircuit;
        if (keyword != ".subckt" || subcircuit != name) continue;
        std::vector<std::string> ports;
        for (std::string port; words >> port;) ports.push_back(port);
        return ports;
    }
    return {};
}

// The device line KiCad writes of a symbol whose nets are given by pin number.
enum class Kicad { k6, k7 };
std::string device_line(Kicad version, const Node& symbol, const std::string& reference,
                        const std::map<std::string, std::string>& net_of_pin,
                        const std::string& library_text)
{
    const std::map<std::string, std::string> fields = properties(symbol);
    std::vector<std::string> nets;
    std::string model;
    std::string primitive;
    if (version == Kicad::k6) {
        // KiCad 6: the primitive, then the nets in the order of Spice_Node_Sequence, then
        // Spice_Model.
        primitive = fields.at("Spice_Primitive");
        std::istringstream sequence(fields.at("Spice_Node_Sequence"));
        for (std::string pin; sequence >> pin;) nets.push_back(net_of_pin.at(pin));
        model = fields.at("Spice_Model");
    } else {
        // KiCad 7 and later: a library subcircuit is an X line whose nets follow the
        // subcircuit's ports, each port's pin given by Sim.Pins ("pin=port ...").
        primitive = "X";
        model = fields.at("Sim.Name");
        std::map<std::string, std::string> pin_of_port;
        std::istringstream pairs(fields.at("Sim.Pins"));
        for (std::string pair; pairs >> pair;) {
            const std::size_t equals = pair.find('=');
            pin_of_port[pair.substr(equals + 1)] = pair.substr(0, equals);
        }
        for (const std::string& port : subcircuit_ports(library_text, model)) {
            nets.push_back(net_of_pin.at(pin_of_port.at(port)));
        }
    }
    // The reference gets the primitive's letter in front when it begins with another one.
    std::string line = (reference[0] == primitive[0] ? "" : primitive) + reference;
    for (const std::string& net : nets) line += " " + net;
    return line + " " + model + "\n";
}

void PrintTo(Kicad version, std::ostream* out)
{
    *out << (version == Kicad::k6 ? "KiCad 6" : "KiCad 7");
}

class KicadNetlistTest : public testing::TestWithParam<Kicad> {};

TEST_P(KicadNetlistTest, NetlistLinesRunInNgspiceAndMatchSinSources)
{
    const Node* voltage = symbol("Harmonode_V");
    const Node* current = symbol("Harmonode_I");
    ASSERT_NE(voltage, nullptr);
    ASSERT_NE(current, nullptr);
    const std::string library_text = sources_library();

    TempDir folder;
    const std::string library_file = folder.write("harmonode-sources.lib", library_text);
    // Nets as KiCad names them: ground is 0, labelled nets are /NAME.
    const std::string line_and_load =
        "R1 /mains Net-_L1-Pad1_ 0.2\nL1 Net-_L1-Pad1_ /bus 1m\nR2 /bus 0 50\n";
    const std::string circuit =
        device_line(GetParam(), *voltage, "V1", {{"1", "/mains"}, {"2", "0"}}, library_text) +
        device_line(GetParam(), *current, "I1", {{"1", "/bus"}, {"2", "0"}}, library_text) +
        line_and_load;
    const std::string analysis = ".options trtol=1\n.tran 20u 40m\n" +
                                 write_data_control("result.txt", {"v(/mains)", "v(/bus)"}) +
                                 ".end\n";
    folder.write("circuit.cir", ".title KiCad schematic\n.include \"" + library_file + "\"\n" +
                                    circuit + analysis);
    const BatchResult harmonode_run = run_ngspice(folder, "circuit.cir");
    const VectorTable harmonode = read_data((folder.path() / "result.txt").string());

    const fs::path examples = fs::path(HX_SOURCE_DIR) / "examples";
    TempDir sine_folder;
    sine_folder.write(
        "circuit.cir",
        ".title KiCad schematic\n" +
            sine_source_lines('V', "1", "/mains", "0", text_mdx_rows(examples / "mains.mdx")) +
            sine_source_lines('I', "1", "/bus", "0", text_mdx_rows(examples / "inverter.mdx")) +
            line_and_load + analysis);
    const BatchResult sine_run = run_ngspice(sine_folder, "circuit.cir", false, InitFile::kNone);
    const VectorTable sine = read_data((sine_folder.path() / "result.txt").string());

    SCOPED_TRACE(circuit + harmonode_run.output + sine_run.output);
    expect_same_waves(harmonode, sine, {"v(/mains)", "v(/bus)"});
}

INSTANTIATE_TEST_SUITE_P(Versions, KicadNetlistTest, testing::Values(Kicad::k6, Kicad::k7),
                         [](const testing::TestParamInfo<Kicad>& test) {
                             return test.param == Kicad::k6 ? std::string("Kicad6")
                                                            : std::string("Kicad7");
                         });

}  // namespace
