#pragma once
// A page sink for tests: every page is drawn into one recording context of the given printable size, and
// the sink remembers where each page's calls begin.
#include "platform/draw/RecordingContext.h"
#include "platform/printing/PageSink.h"

#include <QStringList>

#include <vector>

namespace platform {

class RecordingPageSink : public PageSink
{
public:
    RecordingPageSink(int width, int height, RecordingContext::Metrics metrics = RecordingContext::Metrics::ByHand)
        : m_context(width, height, true, metrics), m_width(width), m_height(height)
    {
    }

    RECT PrintableRect() const override { return RECT{0, 0, m_width, m_height}; }
    DrawContext* BeginJob() override;
    bool NewPage() override;
    bool EndJob() override;

    bool begun() const { return m_begun; }
    bool ended() const { return m_ended; }
    int pageCount() const { return m_begun ? static_cast<int>(m_pageStarts.size()) : 0; }
    // The calls of page `page` (1-based), optionally only those named `name`.
    QStringList pageCalls(int page, const QString& name = {}) const;
    // The texts written on page `page` (1-based).
    std::vector<RecordingContext::TextBox> pageTexts(int page) const;
    // The lines and fills drawn on page `page` (1-based).
    std::vector<RecordingContext::Mark> pageMarks(int page) const;
    RecordingContext& context() { return m_context; }

private:
    RecordingContext m_context;
    int m_width;
    int m_height;
    bool m_begun = false;
    bool m_ended = false;
    std::vector<size_t> m_pageStarts;
    std::vector<size_t> m_pageTextStarts;
    std::vector<size_t> m_pageMarkStarts;
};

}  // namespace platform
