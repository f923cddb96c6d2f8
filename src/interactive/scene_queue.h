// Scene files queued by RIP commands (and, later, by the text variable that
// names a scene). Names wait in cache record 5; the next one is opened when
// no scene is playing, and the scene player feeds it to the byte dispatcher
// as the pending modal step, so the outer stream holds until the scene has
// played to its end.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "storage/cache.h"
#include "terminal/byte_sink.h"
#include "terminal/stream_pump.h"

namespace tavo::interactive {

inline constexpr size_t kSceneNameMax = 80;

// What the queue needs outside itself: the searching opener of the icon
// code (default extension ".RIP", read only, denying writes) and the
// byte dispatcher.
class SceneQueueLinks {
public:
    virtual ~SceneQueueLinks() = default;
    virtual std::unique_ptr<platform::File> scene_open(const std::string& /*name*/) { return nullptr; }
    virtual void cmdbuf_reset() { }
    virtual void cmdbuf_refresh() { }
    // A scene begins at a line start, as a stream does: the command that
    // queued it usually ends a RIP line, which leaves the dispatcher inside
    // that line, where the scene's first "!|" would be taken for text.
    virtual void dispatcher_line_start() { }
    // Milliseconds the machine spent reading and drawing the scene's bytes.
    virtual void scene_time_spent(int /*ms*/) { }
};

class SceneQueue final : public terminal::ModalTask {
public:
    static constexpr int kBlockBytes = 512;
    // Scenes are read and drawn at this pace (16 KB a second, a quick
    // machine of the time): charged to the clock, it bounds what a scene
    // that queues itself costs per second of a time limit.
    static constexpr int kBytesPerMs = 16;

    SceneQueue(storage::Cache& cache, terminal::ByteSink& sink);
    SceneQueue(const SceneQueue&) = delete;
    SceneQueue& operator=(const SceneQueue&) = delete;

    // Until set, the silent base and a slot of the queue's own stand in.
    void set_links(SceneQueueLinks& links) { m_links = &links; }
    void set_modal_callback(terminal::ModalCallback& modal) { m_modal = &modal; }

    // Queues the name without its directory part.
    void scene_queue_add(std::string_view name);
    // Starts the next queued scene unless one is playing.
    void scene_queue_run();
    // The scene player: feeds the playing scene until it ends or a modal
    // step (a dialog, a pause) interrupts it. Does nothing with no scene.
    void scene_player_run();

    // A graphics start while a scene waits as the pending modal step (an
    // abort, or the next file after one): the scene and the names still
    // queued are dropped, so that they cannot play into the next file. A
    // scene that resets the screen itself is feeding, not waiting, and
    // plays on.
    void scene_abandon();

    bool scene_playing() const { return m_scene != nullptr; }
    bool modal_pending() const { return m_modal->task != nullptr; }

    void modal_step() override { scene_player_run(); }

private:
    void scene_close() { m_scene.reset(); }
    void charge_bytes_played(long count);

    storage::Cache& m_cache;
    terminal::ByteSink& m_sink;
    SceneQueueLinks m_no_links;
    SceneQueueLinks* m_links = &m_no_links;
    terminal::ModalCallback m_own_modal;
    terminal::ModalCallback* m_modal = &m_own_modal;
    std::unique_ptr<platform::File> m_scene;
    bool m_scene_starting = false;
    // Bytes played but not yet charged as a whole millisecond.
    long m_uncharged_bytes = 0;
};

} // namespace tavo::interactive
