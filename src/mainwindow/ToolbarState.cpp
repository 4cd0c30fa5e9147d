#include "mainwindow/ToolbarState.h"

#include <QDataStream>
#include <QIODevice>
#include <QSize>

namespace {
// The markers of QMainWindow's state stream.
constexpr int kVersionMarker = 0xff;
constexpr uchar kDockWidgetStateMarker = 0xfd;
constexpr uchar kToolBarStateMarkerEx = 0xfc;
constexpr int kAreaCount = 4;

void Prepare(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_0);
}
}  // namespace

std::optional<ToolbarState> ParseToolbarState(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    Prepare(stream);
    int marker = 0, version = 0;
    stream >> marker >> version;
    if (stream.status() != QDataStream::Ok || marker != kVersionMarker)
        return std::nullopt;
    // The dock-widget part: the main window has no dock widgets, so it holds no area.
    uchar part = 0;
    stream >> part;
    if (part == kDockWidgetStateMarker) {
        int areas = -1;
        QSize central;
        stream >> areas;
        if (areas != 0)
            return std::nullopt;
        stream >> central;
        for (int i = 0; i < 4; ++i) {
            int corner = 0;
            stream >> corner;
        }
        stream >> part;
    }
    if (stream.status() != QDataStream::Ok || part != kToolBarStateMarkerEx)
        return std::nullopt;
    ToolbarState state;
    state.head = bytes.left(stream.device()->pos() - 1);

    int lineCount = 0;
    stream >> lineCount;
    if (lineCount < 0 || lineCount > 1000)
        return std::nullopt;
    for (int l = 0; l < lineCount && stream.status() == QDataStream::Ok; ++l) {
        ToolbarStateLine line;
        int count = 0;
        stream >> line.area >> count;
        if (line.area < 0 || line.area >= kAreaCount || count < 0 || count > 1000)
            return std::nullopt;
        for (int b = 0; b < count && stream.status() == QDataStream::Ok; ++b) {
            ToolbarStateBar bar;
            uchar shown = 0;
            stream >> bar.name >> shown >> bar.pos >> bar.size >> bar.geometry0 >> bar.geometry1;
            bar.shown = shown & 1;
            bar.vertical = shown & 2;
            line.bars.push_back(std::move(bar));
        }
        state.lines.push_back(std::move(line));
    }
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return state;
}

QByteArray EncodeToolbarState(const ToolbarState& state)
{
    QByteArray bytes = state.head;
    QDataStream stream(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    Prepare(stream);
    stream << kToolBarStateMarkerEx << int(state.lines.size());
    for (const ToolbarStateLine& line : state.lines) {
        stream << line.area << int(line.bars.size());
        for (const ToolbarStateBar& bar : line.bars) {
            const uchar shown = uchar((bar.shown ? 1 : 0) | (bar.vertical ? 2 : 0));
            stream << bar.name << shown << bar.pos << bar.size << bar.geometry0 << bar.geometry1;
        }
    }
    return bytes;
}
