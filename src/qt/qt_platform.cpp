#include "qt_platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "gauge_window.h"
#include "qt_files.h"

namespace dialvane {

std::vector<uint8_t> CompiledFace(FaceFormat format) {
    QFile file(format == FaceFormat::Small ? QStringLiteral(":/faces/face-small.bmp")
                                           : QStringLiteral(":/faces/face-large.bmp"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() {
    // Timers first: no tick may reach a half-destroyed platform.
    timers_.clear();
    windows_.clear();
}

GaugeWindow& QtPlatform::Window(WindowId window) {
    auto& slot = windows_[window];
    if (!slot) slot = std::make_unique<GaugeWindow>();
    return *slot;
}

QTimer& QtPlatform::Timer(TimerId timer) {
    auto& slot = timers_[timer];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        QObject::connect(slot.get(), &QTimer::timeout, [this, timer] {
            if (events_) events_->OnTimer(timer);
        });
    }
    return *slot;
}

std::string QtPlatform::ExecutableFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

void QtPlatform::Terminate() {
    // quit() does nothing before the event loop runs; the flag tells main.
    terminated_ = true;
    QCoreApplication::quit();
}

void QtPlatform::ShowMessage(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

void QtPlatform::ProcessMessages() {
    QCoreApplication::processEvents();
}

std::optional<std::string> QtPlatform::LocalAppDataPath() {
    return qtfiles::ConfigHome();
}

bool QtPlatform::DirectoryExists(const std::string& path) {
    return qtfiles::DirectoryExists(path);
}

bool QtPlatform::CreateFolder(const std::string& path) {
    return qtfiles::CreateDirectory(path);
}

bool QtPlatform::FileExists(const std::string& path) {
    return qtfiles::FileExists(path);
}

std::optional<std::string> QtPlatform::ReadFile(const std::string& path) {
    return qtfiles::ReadFile(path);
}

void QtPlatform::SaveFile(const std::string& path, const std::string& contents) {
    qtfiles::ReplaceFile(path, contents);
}

std::vector<uint8_t> QtPlatform::FaceBitmap(FaceFormat format) {
    return CompiledFace(format);
}

void QtPlatform::DrawFigure(TPixmap& cell, const std::string& text, int pointSize) {
    font_.DrawFigure(cell, text, pointSize);
}

int QtPlatform::FullScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 0;
}

TPoint QtPlatform::WindowPos(WindowId window) {
    const QPoint p = Window(window).pos();
    return {p.x(), p.y()};
}

void QtPlatform::MoveWindow(WindowId window, int left, int top) {
    Window(window).move(left, top);
}

void QtPlatform::ResizeWindow(WindowId window, int width, int height) {
    Window(window).resize(width, height);
}

void QtPlatform::SetWindowAlpha(WindowId window, uint8_t alpha) {
    Window(window).SetAlpha(alpha);
}

void QtPlatform::SetWindowTopmost(WindowId window, bool topmost) {
    Window(window).SetTopmost(topmost);
}

void QtPlatform::SetWindowPicture(WindowId window, const TPixmap& picture) {
    Window(window).SetPicture(picture);
}

void QtPlatform::SetDialVisible(bool visible) {
    Window(MainWindow).SetPictureVisible(visible);
}

void QtPlatform::SetDialCursor(CursorShape cursor) {
    Window(MainWindow)
        .setCursor(cursor == CursorShape::HandPoint ? Qt::PointingHandCursor : Qt::DragMoveCursor);
}

void QtPlatform::StartTimer(TimerId timer, unsigned intervalMs) {
    Timer(timer).start(int(intervalMs));
}

void QtPlatform::StopTimer(TimerId timer) {
    if (auto it = timers_.find(timer); it != timers_.end()) it->second->stop();
}

}  // namespace dialvane
