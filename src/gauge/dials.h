#pragma once
// The gauge's dials, each described once: its geometry in both formats, the
// artwork of its face, the sweep of its needle, its figure and where its
// reading comes from. Whatever reads, draws or shades the dials loops over
// this table: a further dial is one more row and the source of its reading.

#include <array>
#include <cstddef>
#include <cstdint>

#include "types/point.h"

namespace dialvane {

// The dials, in the order they are read and drawn. The processor dial stands
// in front, and its hub keeps its screen pixel when the format or the scale
// changes.
enum DialId : std::size_t { ProcessorDial, MemoryDial };
inline constexpr std::size_t DialCount = 2;

// One value per dial, indexed by DialId.
template <typename Value>
using PerDial = std::array<Value, DialCount>;

// One value per format: 0 small, 1 large.
template <typename Value>
using PerFormat = std::array<Value, 2>;

// A reading of each dial in percent; the renderer holds it to 0 .. 100.
using Readings = PerDial<int64_t>;

// Where a dial's reading comes from.
enum class ReadingSource {
    IdleShare,   // 100 minus the idle row's share in the process list
    MemoryLoad,  // the system's memory load
};

// One dial's geometry in one format, in face pixels at scale 1.
struct DialGeometry {
    Point hub;             // the pixel the needle turns about
    Point text;            // top-left corner of the figure's text cell
    int32_t needleLength;  // the needle's parallel-sided part
    int32_t needleWidth;   // W: lines at fixed angles either side of its axis
    int32_t rootRadius;    // the needle's root lies this far from the hub
    int32_t tipExtension;  // the tip lies this much beyond the parallel part
    Point shadeCenter;     // centre of the dial's shadow ring
    int32_t shadeWidth;    // the ring's radius in the first shadow window
    friend bool operator==(const DialGeometry&, const DialGeometry&) = default;
};

// What the hub of a face carries.
enum class Chip { None, Processor, Memory };

// Inclusive pixel columns and rows.
struct CellRange {
    int left, top, right, bottom;
};

// The artwork of a dial's face in one format: lengths in face pixels at
// scale 1 about the hub, angles in degrees clockwise from +X.
struct DialFace {
    double zeroDeg, stepDeg;  // needle angle at 0 % and per 10 %
    double outer, rim;        // outer radius of the rim, and its width
    double tickIn, tickOut;
    double tickHalf, zeroHalf;  // half widths of the ticks and the 0 % mark
    double bandIn, bandOut;     // the warm band's radii
    double knobDeg, knobAt, knobSize;
    CellRange readout;  // the least the readout window covers, beside the text cell
};

// A dial's arc in the shadow windows, in the angle indices t of ShadePoint:
// from `first` to `last` + 1 in the first window; in window i of the n in use
// each end moves on by its drift x i / (n - 1), rounded halves to even.
struct ShadeArcSpan {
    int32_t first, last;
    int32_t firstDrift, lastDrift;
};

struct DialDescription {
    PerFormat<DialGeometry> geometry;
    PerFormat<DialFace> face;
    double hubRadius;  // the hub's disc on the face
    double warmFrom;   // where the warm band starts, 0 .. 1 of the scale
    Chip chip;
    // The needle turns sweep x pi / 3 either way from straight up between 0
    // and 100 %.
    PerFormat<double> sweep;
    ShadeArcSpan shadeArc;
    int figureWidth;  // characters of a figure; "100%" takes four
    ReadingSource source;
    const char* readerName;  // what screen readers call the dial
};

// clang-format off
inline constexpr PerDial<DialDescription> Dials = {{
    // The processor dial.
    {//  hub         text        needle  width  root  tip  shade centre  shade width
      {{{{52, 53},   {40, 74},   8,      16,    16,   20,  {57, 58},     35},    // small
        {{67, 81},   {53, 106},  12,     24,    16,   20,  {71, 86},     53}}},  // large
     //  zero  step  outer  rim  tick in  out   half  zero  band in  out   knob deg  at    size  readout
     {{{ 150,  24,   40,    5,   24.5,    32,   0.85, 1.7,  25,      29,   135,      23,   2.6,  {41, 74, 63, 84}},
       { 144,  25.2, 55,    6.5, 34,      44,   1.1,  2.2,  35,      40,   135,      30,   3.2,  {51, 106, 82, 120}}}},
     //  hub   warm  chip             sweep        shade arc             figure  reading                   reader's name
         15,   0.65, Chip::Processor, {2.0, 2.1},  {-915, 650, 35, -50}, 4,      ReadingSource::IdleShare,  "Processor load"},
    // The memory dial.
    {//  hub         text        needle  width  root  tip  shade centre  shade width
      {{{{104, 32},  {92, 40},   4,      22,    12,   18,  {109, 35},    25},    // small
        {{142, 49},  {124, 64},  6,      32,    12,   18,  {147, 53},    38}}},  // large
     //  zero  step  outer  rim  tick in  out   half  zero  band in  out   knob deg  at    size  readout
     {{{ 165,  21,   32,    4,   19.5,    25.5, 0.8,  1.6,  20,      23.5, 178,      15.5, 2,    {94, 40, 117, 50}},
       { 144,  25.2, 39,    5,   24,      31,   1.0,  2.0,  25,      29,   160,      17,   2.8,  {126, 65, 155, 77}}}},
     //  hub   warm  chip             sweep        shade arc             figure  reading                   reader's name
         11.5, 0.8,  Chip::Memory,    {1.75, 2.1}, {400, 1400, 0, 0},    5,      ReadingSource::MemoryLoad, "Memory load"},
}};
// clang-format on

}  // namespace dialvane
