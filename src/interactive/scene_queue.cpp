/*
 * Keeps queued scene names as NUL-terminated entries in one cache record and plays them one at a
 * time through the byte sink. scene_queue_run pops a name, opens it and registers the queue as the
 * modal task. scene_player_run, reached as modal_step, feeds that file in 512-byte blocks until it
 * ends or a fed byte raises another modal step, charges the bytes to the clock, and then starts
 * the next name.
 */
#include "interactive/scene_queue.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "interactive/file_open_searched.h"

namespace tavo::interactive {

namespace {

    constexpr uint8_t kCtrlZ = 26;

} // namespace

SceneQueue::SceneQueue(storage::Cache& cache, terminal::ByteSink& sink)
    : m_cache(cache)
    , m_sink(sink)
{
}

void SceneQueue::scene_queue_add(std::string_view name)
{
    name = name.substr(0, std::min(name.size(), kSceneNameMax));
    // A NUL inside the text ends the name, as it would end a C string.
    name = name.substr(0, name.find('\0'));
    const std::string entry(base_name(name));
    const uint16_t at = m_cache.cache_length(storage::kKeySceneQueue);
    // The record grows by the name plus its NUL. With "A.RIP\0" (6 bytes) queued, adding "B" asks
    // for 8 bytes and writes "B\0" at offset 6; if the cache cannot give that size, the name is
    // dropped.
    const auto grown = static_cast<uint16_t>(at + entry.size() + 1);
    const storage::CacheView view = m_cache.cache_get(storage::kKeySceneQueue, nullptr, grown);
    if (!view || view.size() < grown)
        return;
    std::memcpy(view.data() + at, entry.data(), entry.size());
    view[at + entry.size()] = 0;
}

void SceneQueue::scene_queue_run()
{
    if (m_cache.cache_length(storage::kKeySceneQueue) == 0 || scene_playing())
        return;
    while (m_cache.cache_length(storage::kKeySceneQueue) != 0) {
        const storage::CacheView view = m_cache.cache_get(storage::kKeySceneQueue);
        if (!view || view[0] == 0) {
            m_cache.cache_delete(storage::kKeySceneQueue);
            break;
        }
        const std::span<uint8_t> bytes = view.bytes();
        const auto end = std::find(bytes.begin(), bytes.end(), uint8_t { 0 });
        const std::string name(bytes.begin(), end);
        // taken covers the name and its NUL. From "A.RIP\0B\0" it is 6, so the front is cut and
        // "B\0" stays; when it reaches the record's end, the record is deleted instead.
        const auto taken = static_cast<uint16_t>(std::min<size_t>(name.size() + 1, bytes.size()));
        if (taken >= bytes.size())
            m_cache.cache_delete(storage::kKeySceneQueue);
        else
            m_cache.cache_cut(storage::kKeySceneQueue, 0, taken);
        m_links->cmdbuf_reset();
        m_scene = m_links->scene_open(name);
        if (!m_scene)
            continue;
        m_scene_starting = true;
        m_modal->task = this;
        // Setting the task makes a modal step pending, so the loop stops here with the opened
        // scene waiting for scene_player_run.
        if (modal_pending())
            break;
    }
    m_links->cmdbuf_refresh();
}

void SceneQueue::charge_bytes_played(long count)
{
    m_uncharged_bytes += count;
    if (m_uncharged_bytes < kBytesPerMs)
        return;
    // Only whole milliseconds are charged: 40 bytes give 2 ms and leave 8 bytes toward the next
    // charge.
    m_links->scene_time_spent(static_cast<int>(m_uncharged_bytes / kBytesPerMs));
    m_uncharged_bytes %= kBytesPerMs;
}

void SceneQueue::scene_abandon()
{
    if (m_modal->task != this)
        return;
    m_modal->task = nullptr;
    scene_close();
    m_scene_starting = false;
    m_cache.cache_delete(storage::kKeySceneQueue);
}

void SceneQueue::scene_player_run()
{
    if (!scene_playing())
        return;
    // Cleared so that modal_pending below reports only a modal step raised by the bytes this call
    // feeds.
    m_modal->task = nullptr;
    // Only now: the command that queued the scene is still finishing its
    // line when the scene is opened.
    if (m_scene_starting) {
        m_scene_starting = false;
        m_links->dispatcher_line_start();
    }
    std::array<uint8_t, kBlockBytes> block {};
    while (m_scene && !modal_pending()) {
        const int64_t block_start = m_scene->tell();
        const long count = m_scene->read(block);
        long i = 0;
        for (; i < count && m_scene; ++i) {
            const uint8_t byte = block[static_cast<size_t>(i)];
            // A Ctrl-Z ends the scene: a 0 byte is fed in its place and the rest of the file is
            // not read.
            if (byte == kCtrlZ) {
                m_sink.stream_feed_byte(0);
                scene_close();
                break;
            }
            m_sink.stream_feed_byte(byte);
            if (modal_pending()) {
                // Resume after this byte once the modal step is done: the
                // byte itself has been taken.
                if (!m_scene->seek(block_start + i + 1))
                    scene_close();
                break;
            }
        }
        charge_bytes_played(i);
        // A block shorter than kBlockBytes means the file has ended, so the scene closes with the
        // same 0 byte as at a Ctrl-Z.
        if (m_scene && !modal_pending() && count < kBlockBytes) {
            m_sink.stream_feed_byte(0);
            scene_close();
        }
    }
    // With no modal step raised, the loop can only have ended with the scene closed, so the slot
    // is cleared and the next queued name started.
    if (!modal_pending()) {
        m_modal->task = this;
        if (!m_scene) {
            m_modal->task = nullptr;
            scene_queue_run();
        }
    }
}

} // namespace tavo::interactive
