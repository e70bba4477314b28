// The virtual printer's ZPL preview with any job, at any of its resolutions, and a graphics memory
// that stays from job to job as the printer's does: it never crashes, keeps within the memory limit
// the harness runs under, previews at most its share of labels, each no bigger than the biggest
// label, and keeps the graphics within their memory.

#include "FuzzInput.h"
#include "ZplRenderer.h"

#include <QGuiApplication>
#include <cstdlib>

namespace {

QGuiApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_ZplRenderer";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    static ZplRenderer::GraphicsMemory memory;
    FuzzInput in(data, size);
    static const int resolutions[] = {203, 300, 600};
    const int dpi = resolutions[in.byte() % 3];
    const QByteArray job = in.bytes(in.remaining());
    int labels = 0;
    const int previewed = ZplRenderer::render(job, dpi, memory, [&labels](const QImage &image) {
        ++labels;
        if (image.isNull() || image.width() > ZplRenderer::kMaxLabelDots || image.height() > ZplRenderer::kMaxLabelDots)
            std::abort();
    });
    if (previewed != labels || labels > ZplRenderer::kMaxLabelsPerJob || memory.bytes() > ZplRenderer::kMaxGraphicBytes)
        std::abort();
    return 0;
}
