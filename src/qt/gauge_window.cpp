// The shaped, see-through window behind the dial and each shadow ring.

#include "qt/gauge_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "qt/x11_connection.h"
#include "qt/x11_window_state.h"

namespace dialvane {
namespace {

// A shape wholly outside the window: nothing of it shows. An empty region
// would mean "no shape at all", a solid black rectangle.
const QRegion NothingShows(-1, -1, 1, 1);

// Qt hands a blend through a clip of about a hundred spans or more to its
// thread pool and waits for it. For a frame of a few kilobytes, waking those
// threads costs more than the blend: the picture goes in bands of fewer runs.
constexpr int RunsPerBand = 60;

// Qt closes every open popup when a window that is not a tool window shows.
// The gauge's windows also come on their own (a format's switch, another
// start) while the person has the menu open: the menu stays.
class PopupsStayOpen final : public QObject {
  public:
    PopupsStayOpen() { QCoreApplication::instance()->installEventFilter(this); }
    ~PopupsStayOpen() override { QCoreApplication::instance()->removeEventFilter(this); }
    PopupsStayOpen(const PopupsStayOpen&) = delete;
    PopupsStayOpen& operator=(const PopupsStayOpen&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->windowType() != Qt::Popup) {
            return false;
        }
        event->ignore();
        return true;
    }
};

}  // namespace

GaugeWindow::GaugeWindow(Input input, Pixels pixels, Management management, Activation activation)
    : pixels_(pixels), management_(management), activation_(activation) {
    // A plain window, typed as a utility window at each show: Qt would make a
    // tool window transient for a window that no window manager knows.
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    // On X11 an empty input shape: the pointer never meets the window.
    if (input == Input::PassThrough) flags |= Qt::WindowTransparentForInput;
    if (management == Management::Unmanaged) flags |= Qt::X11BypassWindowManagerHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating, activation == Activation::Quiet);
    // A 32-bit visual for the native window, made at the first show.
    if (pixels_ != Pixels::Opaque) setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (input == Input::Mouse) setCursor(Qt::PointingHandCursor);
    setMask(NothingShows);
}

void GaugeWindow::SetPicture(const PixelBuffer& picture) {
    picture_ = picture;
    if (pixels_ != Pixels::Opaque) UpdateAlphaFrame();
    const bool reshaped = mask_.Update(picture_);
    if (reshaped) bands_ = mask_.Bands(RunsPerBand);
    // Paint first, then reshape: pixels that become solid then show the new
    // frame, not whatever lay under the window.
    repaint();
    if (reshaped && pictureVisible_) ApplyShape();
}

void GaugeWindow::UpdateAlphaFrame() {
    const int width = picture_.Width(), height = picture_.Height();
    const int opacity =
        pixels_ == Pixels::AlphaTimesOpacity ? int(std::lround(windowOpacity() * 255.0)) : 255;
    if (alphaFrame_.width() != width || alphaFrame_.height() != height) {
        alphaFrame_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    }
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(alphaFrame_.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Pixel p = picture_[y][x];
            const bool black = p.R == 0 && p.G == 0 && p.B == 0;
            // Premultiplied, as the window's pixels are.
            out[x] = black ? 0u
                           : qRgba(p.R * opacity / 255, p.G * opacity / 255, p.B * opacity / 255,
                                   opacity);
        }
    }
}

void GaugeWindow::SetPictureVisible(bool visible) {
    if (visible == pictureVisible_) return;
    pictureVisible_ = visible;
    ApplyShape();
    update();
}

void GaugeWindow::SetAlpha(uint8_t alpha) {
    setWindowOpacity(alpha / 255.0);
    if (pixels_ == Pixels::AlphaTimesOpacity) {
        UpdateAlphaFrame();
        update();
    }
    // Qt sends its buffered requests when X events come in or a frame is
    // drawn; a fade step comes from a timer, and with neither it would wait.
    if (xcb_connection_t* c = X11Connection()) xcb_flush(c);
}

void GaugeWindow::SetTopmost(bool topmost) {
    if (topmost == topmost_) return;
    topmost_ = topmost;
    // Not Qt's stay-on-top flag: a change of it makes Qt create the native
    // window anew at its next show, after showEvent, so that the new window
    // would be mapped without the states that keep it off the task bar. The
    // state is kept here and written with them.
    if (isVisible()) RequestOffTaskbarState(*this, topmost_);
}

void GaugeWindow::setVisible(bool visible) {
    const bool mapping = visible && !isVisible();
    if (mapping) {
        const PopupsStayOpen menusStay;
        QWidget::setVisible(true);
    } else {
        QWidget::setVisible(visible);
    }
    if (mapping) RequestOffTaskbarState(*this, topmost_);
}

void GaugeWindow::ApplyShape() {
    if (!pictureVisible_ || mask_.Empty()) {
        setMask(NothingShows);
    } else {
        setMask(mask_.Region().translated(Offset()));
    }
}

void GaugeWindow::MoveTo(QPoint topLeft) {
    if (!spread_) {
        move(topLeft);
        return;
    }
    if (topLeft == place_.topLeft()) return;
    place_.moveTopLeft(topLeft);
    ApplyShape();
    update();
}

void GaugeWindow::ResizeTo(QSize size) {
    if (!spread_) {
        resize(size);
        return;
    }
    place_.setSize(size);
    update();
}

void GaugeWindow::Spread(const QRect& area) {
    if (spread_ || !isVisible()) return;
    place_ = geometry();
    spread_ = area;
    if (xcb_connection_t* c = X11Connection()) {
        // The server keeps the pixels where they are on the screen while the
        // window grows around them, until the new frame is drawn.
        const uint32_t gravity = XCB_GRAVITY_STATIC;
        xcb_change_window_attributes(c, xcb_window_t(winId()), XCB_CW_BIT_GRAVITY, &gravity);
    }
    setGeometry(area);
    ApplyShape();
    repaint();
}

void GaugeWindow::Gather() {
    if (!spread_) return;
    spread_.reset();
    setGeometry(place_);
    ApplyShape();
    repaint();
}

void GaugeWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool alpha = pixels_ != Pixels::Opaque;
    if (alpha) {
        // Every pixel is written as it is, transparent ones too.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
    } else {
        painter.fillRect(rect(), Qt::black);
    }
    if (!pictureVisible_ || picture_.Width() == 0) return;
    // Format_RGB32 is B, G, R, A in memory on little-endian machines: the
    // Pixel layout. The fourth byte is ignored where the window has no alpha.
    const QImage image =
        alpha ? alphaFrame_
              : QImage(reinterpret_cast<const uchar*>(picture_.Data()), picture_.Width(),
                       picture_.Height(), picture_.Width() * 4, QImage::Format_RGB32);
    const QPoint offset = Offset();
    for (std::size_t i = 0; i + 1 < bands_.size(); ++i) {
        const QRect band(0, bands_[i], image.width(), bands_[i + 1] - bands_[i]);
        painter.drawImage(band.topLeft() + offset, image, band);
    }
}

void GaugeWindow::showEvent(QShowEvent* event) {
    // Sent before the native window is mapped: the state is in place when a
    // window manager looks at it.
    SetOffTaskbarState(*this, topmost_);
    if (management_ != Management::Normal) AddUtilityType(*this);
    if (activation_ == Activation::EventTime) DropTakeFocus(*this);
    QWidget::showEvent(event);
}

bool GaugeWindow::event(QEvent* event) {
    switch (event->type()) {
        // Qt drops the release that a blocked window would have had; a grab
        // or a hidden window sends it elsewhere.
        case QEvent::WindowBlocked:
        case QEvent::UngrabMouse:
        case QEvent::Hide:
            if (held_) {
                held_ = {};
                if (mouseLostHandler_) mouseLostHandler_();
            }
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

bool GaugeWindow::Covers(QPoint global) const {
    return isVisible() && mask().contains(mapFromGlobal(global));
}

void GaugeWindow::mousePressEvent(QMouseEvent* event) {
    held_ = event->buttons() | event->button();
    if (mouseHandler_) mouseHandler_(event->button(), true, event->globalPosition().toPoint());
}

void GaugeWindow::mouseReleaseEvent(QMouseEvent* event) {
    held_ = event->buttons() & ~event->button();
    if (mouseHandler_) mouseHandler_(event->button(), false, event->globalPosition().toPoint());
}

}  // namespace dialvane
