#include "hosts/sim/TableDump.h"

#include "hosts/program_kit/NumberText.h"

using embedding::TableRecord;
using embedding::visit_table_record;
using program_kit::data_file_text;

namespace sim {

namespace {
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;
}  // namespace

void write_dump(const std::vector<std::uint8_t>& record_bytes,
                const std::function<void(std::string_view piece)>& write)
{
    std::string piece;
    piece.reserve(kPieceBytes + 128);
    auto flush_when_full = [&] {
        if (piece.size() < kPieceBytes) return;
        write(piece);
        piece.clear();
    };
    visit_table_record(record_bytes, {[&](std::uint32_t row_count, double accepted, double value) {
                                          piece += "rows " + std::to_string(row_count) + "\n";
                                          piece += "accepted " + data_file_text(accepted) + "\n";
                                          piece += "value " + data_file_text(value) + "\n";
                                      },
                                      [&](const std::array<double, 3>& row) {
                                          piece += data_file_text(row[0]);
                                          piece += ' ';
                                          piece += data_file_text(row[1]);
                                          piece += ' ';
                                          piece += data_file_text(row[2]);
                                          piece += '\n';
                                          flush_when_full();
                                      }});
    if (!piece.empty()) write(piece);
}

std::string dump_text(const TableRecord& record)
{
    std::string text;
    write_dump(encode_table_record(record), [&](std::string_view piece) { text += piece; });
    return text;
}

}  // namespace sim
