// dialvane-top's process rows, sorted and written as a table or for scripts.

#include "linux/top_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "linux/printable_name.h"
#include "processes/share_text.h"

namespace dialvane {

namespace {

std::optional<double> ShareOf(const ProcessRow& row, const std::string& separator) {
    if (row.CPU.empty()) return std::nullopt;
    try {
        const double share = ParseShare(row.CPU, separator);
        if (std::isfinite(share)) return share;
    } catch (const std::invalid_argument&) {
    }
    return std::nullopt;
}

// An id that is no number sorts last.
uint64_t IdOf(const ProcessRow& row) {
    uint64_t id = 0;
    const char* end = row.PID.data() + row.PID.size();
    auto res = std::from_chars(row.PID.data(), end, id);
    return res.ec == std::errc() && res.ptr == end && !row.PID.empty()
               ? id
               : std::numeric_limits<uint64_t>::max();
}

void Pad(std::string& out, size_t columns) {
    out.append(columns, ' ');
}

}  // namespace

const char* RowState(const ProcessRow& row) {
    if (row.Color == NewProcessColor) return "new";
    if (row.Color == EndedProcessColor) return "ended";
    return "running";
}

void SortByShare(std::vector<ProcessRow>& rows, const std::string& decimalSeparator) {
    struct Keyed {
        std::optional<double> Share;
        uint64_t Id;
        ProcessRow Row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (ProcessRow& row : rows) {
        keyed.push_back({ShareOf(row, decimalSeparator), IdOf(row), std::move(row)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.Share.has_value() != b.Share.has_value()) return a.Share.has_value();
        if (a.Share && *a.Share != *b.Share) return *a.Share > *b.Share;
        return a.Id < b.Id;
    });
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[i].Row);
}

std::string FormatTable(const std::vector<ProcessRow>& rows, size_t nameWidth) {
    constexpr std::string_view NameHead = "NAME", IdHead = "PID", ShareHead = "CPU%",
                               StateHead = "STATE";
    nameWidth = std::max(nameWidth, NameHead.size());
    std::vector<FittedName> names;
    names.reserve(rows.size());
    size_t nameColumn = NameHead.size(), idColumn = IdHead.size(), shareColumn = ShareHead.size();
    for (const ProcessRow& row : rows) {
        names.push_back(FitName(row.Caption, nameWidth));
        nameColumn = std::max(nameColumn, names.back().Width);
        // Ids and shares are digits and a separator from the locale: one
        // column per character, like any text.
        idColumn = std::max(idColumn, TextWidth(EscapeName(row.PID)));
        shareColumn = std::max(shareColumn, TextWidth(EscapeName(row.CPU.empty() ? "-" : row.CPU)));
    }

    std::string out;
    const auto line = [&](std::string_view name, size_t nameCols, std::string_view id,
                          std::string_view share, std::string_view state) {
        out += name;
        Pad(out, nameColumn - nameCols + 2);
        Pad(out, idColumn - TextWidth(id));
        out += id;
        Pad(out, 2 + shareColumn - TextWidth(share));
        out += share;
        out += "  ";
        out += state;
        out += '\n';
    };
    line(NameHead, NameHead.size(), IdHead, ShareHead, StateHead);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string id = EscapeName(rows[i].PID);
        const std::string share = EscapeName(rows[i].CPU.empty() ? "-" : rows[i].CPU);
        line(names[i].Text, names[i].Width, id, share, RowState(rows[i]));
    }
    return out;
}

std::string FormatTabs(const std::vector<ProcessRow>& rows) {
    std::string out;
    for (const ProcessRow& row : rows) {
        out += EscapeName(row.Caption);
        out += '\t';
        out += EscapeName(row.PID);
        out += '\t';
        out += EscapeName(row.CPU);
        out += '\t';
        out += RowState(row);
        out += '\n';
    }
    return out;
}

}  // namespace dialvane
