#pragma once

#include "refresh/RequestSystem.h"

#include <cstdint>

namespace quillan {

class ChannelLoader;
class RssChannelObject;

// The background services the feed controller drives: the request system's queue of channel jobs
// and the story loader. Window thread only.
class FeedWorkers {
public:
    virtual ~FeedWorkers() = default;

    // 1 when the job was queued, 2 when an equal job is queued already, anything else refused.
    virtual int Enqueue(const RequestJob& job) = 0;
    // Jobs being fetched plus jobs waiting.
    virtual uint32_t PendingCount() const = 0;

    virtual bool IsLoaderBusy() const = 0;
    // The channel whose stories the loader has read; null when it holds none.
    virtual RssChannelObject* GetLoadedChannel() const = 0;
    // Cancels the running load and forgets the loaded channel.
    virtual void AbortLoader() = 0;
};

// The running program's workers: the request system and, where stories are shown, the story
// loader. Without a loader, the loader is never busy and holds nothing.
class RequestSystemWorkers : public FeedWorkers {
public:
    // Both must outlive this object; `loader` may be null.
    RequestSystemWorkers(RequestSystem& requests, ChannelLoader* loader);

    // FeedWorkers:
    int Enqueue(const RequestJob& job) override;
    uint32_t PendingCount() const override;
    bool IsLoaderBusy() const override;
    RssChannelObject* GetLoadedChannel() const override;
    void AbortLoader() override;

private:
    RequestSystem& requests_;
    ChannelLoader* loader_;
};

} // namespace quillan
