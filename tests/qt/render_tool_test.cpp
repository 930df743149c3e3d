// dialvane-render, run as a user would run it.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "gauge/bmp.h"
#include "gauge/geometry.h"
#include "gauge/renderer.h"
#include "qt/qt_figure_font.h"
#include "qt/qt_platform.h"
#include "x11_probe.h"

namespace dialvane {
using dialvane::testing::X11Probe;
namespace {

const QString Tool = QStringLiteral(DIALVANE_RENDER);

PixelBuffer Face(const char* name) {
    // Binary mode keeps the bytes as they are on disk; a file that cannot be opened hands
    // DecodeBmp an empty vector.
    std::ifstream in(std::string(DIALVANE_RESOURCES) + "/" + name, std::ios::binary);
    return DecodeBmp(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

struct Result {
    // Minus one stands for a run without a normal exit, whether it crashed, hung or never started,
    // so a test that expects 0, 1 or 2 fails on it.
    int exitCode = -1;
    QString errors;
};

Result RunTool(const QStringList& args, bool withDisplay = false) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform plugin chosen for the test run must not reach the tool, which has to pick one
    // that suits its own environment.
    env.remove("QT_QPA_PLATFORM");
    if (!withDisplay) env.remove("DISPLAY");  // it must work without one
    p.setProcessEnvironment(env);
    p.start(Tool, args);
    // No start and a run of over 30 seconds both end here with the default Result; a tool still
    // running is killed when p is destroyed.
    if (!p.waitForFinished(30000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

QRgb Rgb(const Pixel& p) {
    return qRgb(p.R, p.G, p.B);
}

TEST(RenderToolTest, WritesAFaceSizedPngWithTheFaceAtTheHubs) {
    QTemporaryDir dir;
    struct Case {
        const char* format;
        const char* face;
        // Picks the same format in FaceSize and FormatGeometries, so it has to match the two names
        // beside it.
        int index;
    } cases[] = {{"small", "face-small.bmp", 0}, {"large", "face-large.bmp", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const QString out = dir.filePath(QString(c.format) + ".png");
        const Result r = RunTool({c.format, "37", "64", out});
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        const QImage image(out, "PNG");
        const PixelBuffer face = Face(c.face);
        // Fatal on purpose: the loops below read both pictures with the face's width and height.
        ASSERT_EQ(image.size(), QSize(face.Width(), face.Height()));
        EXPECT_EQ(image.size(),
                  QSize(FaceSize[std::size_t(c.index)].X, FaceSize[std::size_t(c.index)].Y));
        for (Point hub : {FormatGeometries[std::size_t(c.index)].dials[ProcessorDial].hub,
                          FormatGeometries[std::size_t(c.index)].dials[MemoryDial].hub}) {
            // The mask drops the alpha byte, which qRgb sets to 255, so just the colours are
            // compared. QImage takes x first, while the pixel buffer is indexed by row first.
            EXPECT_EQ(image.pixel(hub.X, hub.Y) & 0xFFFFFFu, Rgb(face[hub.Y][hub.X]) & 0xFFFFFFu)
                << hub.X << "," << hub.Y;
        }
        // The corner is face too, and the frame is not the bare face.
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, Rgb(face[0][0]) & 0xFFFFFFu);
        // Counts pixels that differ from the bare face; a plain copy of the bitmap would pass the
        // hub and corner checks above but give 0 here.
        int differing = 0;
        for (int y = 0; y < face.Height(); ++y) {
            for (int x = 0; x < face.Width(); ++x) {
                differing += (image.pixel(x, y) & 0xFFFFFFu) != (Rgb(face[y][x]) & 0xFFFFFFu);
            }
        }
        EXPECT_GT(differing, 100) << "no needles or figures drawn";
    }
}

TEST(RenderToolTest, FrameIsTheRenderersFrameWithSmoothingOff) {
    QTemporaryDir dir;
    const QString out = dir.filePath("frame.png");
    const Result r = RunTool({"large", "80", "5", out});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QImage image = QImage(out, "PNG").convertToFormat(QImage::Format_RGB32);

    // The same frame drawn here: the tool must not smooth (a first smoothed
    // frame would show 80 / 16) nor mix up the formats.
    QtPlatform platform;
    QtFigureFont font;
    const Platform parts = platform.Parts();
    Settings settings;
    settings.Format = 1;
    // Must match how the tool draws; with smoothing on, the needle for 80 would start at 5 and the
    // frames would differ.
    settings.SmoothPointing = false;
    Gauge gauge(settings, parts.resources, parts.screen, parts.windows, parts.application);
    gauge.UseFace(Face("face-large.bmp"));
    PixelBuffer frame;
    // The renderer hands its picture to this callback, which keeps it in frame; the comparison
    // below relies on that having happened when DrawFrame returns.
    Renderer renderer(gauge, font, [&](const PixelBuffer& shown) { frame = shown; });
    renderer.DrawFrame({80, 5});

    // Checked before the loops, which read the tool's image at the coordinates of the frame drawn
    // here.
    ASSERT_EQ(image.size(), QSize(frame.Width(), frame.Height()));
    int mismatches = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            mismatches += (image.pixel(x, y) & 0xFFFFFFu) != (Rgb(frame[y][x]) & 0xFFFFFFu);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(RenderToolTest, WorksWithADisplayToo) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no display";
    X11Probe::Shared();  // holds the server so that it does not start over under the tool
    QTemporaryDir dir;
    const QString out = dir.filePath("x.png");
    const Result r = RunTool({"small", "100", "0", out}, true);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(QImage(out, "PNG").size(), QSize(FaceSize[0].X, FaceSize[0].Y));
}

TEST(RenderToolTest, BadArgumentsGiveUsageAndExitCodeTwo) {
    QTemporaryDir dir;
    const QString out = dir.filePath("never.png");
    // In order: no arguments, no output path, an unknown format, a word for a number, a number
    // with a trailing letter, an empty number, an empty path, and one argument too many. The "5x"
    // case requires the whole text to be a number, not just its beginning.
    const QStringList cases[] = {
        {},
        {"small", "50", "50"},
        {"medium", "50", "50", out},
        {"small", "fifty", "50", out},
        {"small", "50", "5x", out},
        {"small", "50", "", out},
        {"small", "50", "50", ""},
        {"small", "50", "50", out, "extra"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = RunTool(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.errors.startsWith("usage: dialvane-render")) << r.errors.toStdString();
    }
    // Checked once after the loop, since the cases share this path; a tool that drew first and
    // complained later would leave the file behind.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(RenderToolTest, UnwritableOutputFailsWithoutUsage) {
    const Result r = RunTool({"small", "1", "2", "/nonexistent-folder/out.png"});
    // Code 1 keeps a failed write apart from the wrong usage that gives 2 above. The folder does
    // not exist, so the write fails even for root, whom file permissions would not stop.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains("/nonexistent-folder/out.png")) << r.errors.toStdString();
}

}  // namespace
}  // namespace dialvane
