/*
 * Ends the tools and approvals still open in a transcript, in place, and returns the positions of
 * the changed items in ascending order.
 */
#include "app/in_flight.h"

namespace orilo::app {

std::vector<conversation::ItemChange> abandon_in_flight(Transcript& transcript) {
    std::vector<conversation::ItemChange> changes;
    for (std::size_t i = 0; i < transcript.items.size(); ++i) {
        Item& item = transcript.items[i];
        if (auto* tool = item.get_if<ToolItem>()) {
            // Tools in any other state keep it, so a second call on the same transcript changes
            // nothing and returns an empty list.
            if (tool->status == ToolStatus::Pending || tool->status == ToolStatus::Running) {
                tool->status = ToolStatus::Failed;
                changes.push_back(conversation::ItemChange::changed(i));
            }
        } else if (auto* approval = item.get_if<ApprovalItem>()) {
            if (approval->state == ApprovalState::Pending) {
                approval->state = ApprovalState::Expired;
                changes.push_back(conversation::ItemChange::changed(i));
            }
        }
    }
    return changes;
}

}  // namespace orilo::app
