// The query processor over a real cache, device and text window, without
// mouse regions: notices are answered by hand and their texts collected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/rip_level0_fixture.h"
#include "interactive/query/query_dialogs.h"
#include "storage/cache_rig.h"
#include "storage/cache_text.h"

namespace tavo::interactive::query_test {

class RecordingQueryLinks final : public QueryLinks {
public:
    bool key_seen() override { return seen; }
    void key_seen_clear() override { seen = false; }
    void define_entry_complete(std::string_view answer) override { stored.emplace_back(answer); }
    bool seen = false;
    std::vector<std::string> stored;
};

struct QueryRig {
    graphics::test::RipRig draw;
    storage::testing::CacheRig store;
    RecordingQueryLinks links;
    terminal::ModalCallback modal;
    QueryDialogs dialogs { QueryParts {
        store.cache, draw.device, draw.text, draw.window, draw.settings, draw.display, draw.run } };

    QueryRig()
    {
        dialogs.set_links(links);
        dialogs.set_modal_callback(modal);
    }

    void write(storage::Key key, std::string_view text) { storage::set_record_bytes(store.cache, key, text); }
    std::string read(storage::Key key) { return storage::record_bytes(store.cache, key); }

    // Runs a host text as a click would and answers every notice it shows,
    // in order; answers the notices' texts.
    std::vector<std::string> run_host_text(std::string_view text, int flags = 0x7F, int argument = 44)
    {
        write(storage::kKeyClickedHostText, text);
        dialogs.query_process(storage::kKeyClickedHostText, flags, argument);
        return answer_notices();
    }

    std::vector<std::string> answer_notices()
    {
        std::vector<std::string> shown;
        for (int i = 0; i < 1000 && modal.task; ++i) {
            shown.push_back(dialogs.notice_label());
            dialogs.set_dialog_result(-1);
            modal.task->modal_step();
        }
        return shown;
    }
};

} // namespace tavo::interactive::query_test
