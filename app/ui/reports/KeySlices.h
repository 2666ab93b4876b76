#pragma once
// A span of keys handed out in slices to whichever thread asks next, so that two threads
// reading rows by key finish together however the work falls between them. The span is
// given by the thread that finds it; a thread asking before then waits for it.
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <utility>

class KeySlices {
public:
    using Span = std::pair<qint64, qint64>;  // first and last key, both included

    // Gives the span (nothing: there is no key at all) and wakes whoever waits. Once only.
    void open(const std::optional<Span>& span)
    {
        if (span) {
            last_ = span->second;
            step_ = (span->second - span->first) / kSlices + 1;
            next_ = span->first;
        }
        opened_.set_value();
    }
    // Hands out no more slices: the reading is abandoned.
    void stop() { stopped_ = true; }
    // The next slice; nothing when the span is spent or the reading stopped.
    std::optional<Span> take()
    {
        ready_.wait();
        if (stopped_)
            return std::nullopt;
        const qint64 from = next_.fetch_add(step_);
        if (from > last_)
            return std::nullopt;
        return Span(from, std::min(last_, from + step_ - 1));
    }

private:
    static constexpr int kSlices = 32;
    std::promise<void> opened_;
    std::shared_future<void> ready_ = opened_.get_future().share();
    std::atomic<qint64> next_ = 1;
    qint64 last_ = 0;  // written before the span is given, read after
    qint64 step_ = 1;
    std::atomic<bool> stopped_ = false;
};
