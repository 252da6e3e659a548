#include "platform/printing/RecordingPageSink.h"

namespace platform {

DrawContext* RecordingPageSink::BeginJob()
{
    m_begun = true;
    m_pageStarts.assign(1, m_context.entries().size());
    m_pageTextStarts.assign(1, m_context.texts().size());
    m_pageMarkStarts.assign(1, m_context.marks().size());
    return &m_context;
}

bool RecordingPageSink::NewPage()
{
    m_pageStarts.push_back(m_context.entries().size());
    m_pageTextStarts.push_back(m_context.texts().size());
    m_pageMarkStarts.push_back(m_context.marks().size());
    return true;
}

bool RecordingPageSink::EndJob()
{
    m_ended = true;
    return true;
}

QStringList RecordingPageSink::pageCalls(int page, const QString& name) const
{
    QStringList calls;
    if (page < 1 || page > pageCount())
        return calls;
    const auto& entries = m_context.entries();
    const size_t begin = m_pageStarts[static_cast<size_t>(page - 1)];
    const size_t end = static_cast<size_t>(page) < m_pageStarts.size() ? m_pageStarts[static_cast<size_t>(page)] : entries.size();
    for (size_t i = begin; i < end; ++i) {
        if (name.isEmpty() || entries[i].call.startsWith(name + u'('))
            calls << entries[i].call;
    }
    return calls;
}

std::vector<RecordingContext::TextBox> RecordingPageSink::pageTexts(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const auto& texts = m_context.texts();
    const size_t begin = m_pageTextStarts[static_cast<size_t>(page - 1)];
    const size_t end = static_cast<size_t>(page) < m_pageTextStarts.size() ? m_pageTextStarts[static_cast<size_t>(page)]
                                                                           : texts.size();
    return {texts.begin() + static_cast<std::ptrdiff_t>(begin), texts.begin() + static_cast<std::ptrdiff_t>(end)};
}

std::vector<RecordingContext::Mark> RecordingPageSink::pageMarks(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const auto& marks = m_context.marks();
    const size_t begin = m_pageMarkStarts[static_cast<size_t>(page - 1)];
    const size_t end = static_cast<size_t>(page) < m_pageMarkStarts.size() ? m_pageMarkStarts[static_cast<size_t>(page)]
                                                                           : marks.size();
    return {marks.begin() + static_cast<std::ptrdiff_t>(begin), marks.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace platform
