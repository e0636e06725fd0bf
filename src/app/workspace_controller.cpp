/*
 * Builds the controller: it keeps its collaborators, prepares the converter that reports back
 * through the main thread's poster, and gives the window its four row models.
 */
#include "app/workspace_controller.h"

#include <QPointer>
#include <utility>

namespace orilo::app {

// The converter's poster is copied from the member poster_, as the parameter has been moved from
// by then. Members are initialised in the order they are declared, so poster_ must stay declared
// before converter_.
WorkspaceController::WorkspaceController(ui::MainWindow& window, WorkerRuntime& runtime,
                                         QtMainThreadPoster poster, Store& store,
                                         Transcripts& transcripts, const view::IdSet& running_ids,
                                         const view::IdSet& just_moved_ids, Clock clock,
                                         Limits limits)
    : window_(window),
      runtime_(runtime),
      poster_(std::move(poster)),
      store_(store),
      transcripts_(transcripts),
      running_ids_(running_ids),
      just_moved_ids_(just_moved_ids),
      clock_(std::move(clock)),
      limits_(limits),
      converter_(
          runtime, [poster = poster_](Closure task) mutable { poster.post(std::move(task)); },
          [self = QPointer(this)] {
              // The converter may report after the controller is gone; the QPointer is null by
              // then.
              if (self)
                  self->set_converted_rows_soon();
          }),
      items_(item_roles()),
      cards_(card_roles()),
      conversations_(conversation_roles()),
      lanes_(lane_roles()) {
    window.write_items(items_.model());
    window.write_cards(cards_.model());
    window.write_conversations(conversations_.model());
    window.write_lanes(lanes_.model());
}

}  // namespace orilo::app
