/*
 * Records a print job for tests. All pages share one RecordingContext, and each page is marked by
 * the sizes of its entry, text and mark lists when it began. A page's items are those from its
 * start up to the next page's start, or up to the list's end for the last page.
 */
#include "platform/printing/RecordingPageSink.h"

namespace platform {

namespace {

// The items recorded on one page (from 1) of those whose first item on each page `starts` gives; none for a page
// that was not made.
template <typename Item>
std::vector<Item> PageSlice(const std::vector<Item>& items, const std::vector<size_t>& starts, int page)
{
    // Example: with starts {0, 5} and 8 items, page 2 gives items 5 to 7, while page 0 and page 3
    // give nothing.
    if (page < 1 || static_cast<size_t>(page) > starts.size())
        return {};
    const size_t begin = starts[static_cast<size_t>(page - 1)];
    const size_t end = static_cast<size_t>(page) < starts.size() ? starts[static_cast<size_t>(page)] : items.size();
    return {items.begin() + static_cast<std::ptrdiff_t>(begin), items.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace

DrawContext* RecordingPageSink::BeginJob()
{
    m_begun = true;
    // assign(1, ...) restarts the page lists, so a second BeginJob counts pages afresh from what
    // the context already holds.
    m_pageStarts.assign(1, m_context.entries().size());
    m_pageTextStarts.assign(1, m_context.texts().size());
    m_pageMarkStarts.assign(1, m_context.marks().size());
    return &m_context;
}

bool RecordingPageSink::NewPage()
{
    // The new page begins after everything recorded so far.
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
        // An empty name keeps every call. Otherwise the call text must begin with the name
        // followed by '(', so a name that is only a prefix of another does not match it.
        if (name.isEmpty() || entries[i].call.startsWith(name + u'('))
            calls << entries[i].call;
    }
    return calls;
}

std::vector<RecordingContext::TextBox> RecordingPageSink::pageTexts(int page) const
{
    return PageSlice(m_context.texts(), m_pageTextStarts, page);
}

std::vector<RecordingContext::Mark> RecordingPageSink::pageMarks(int page) const
{
    return PageSlice(m_context.marks(), m_pageMarkStarts, page);
}

}  // namespace platform
