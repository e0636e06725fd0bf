#include "ui/qml_types.h"

#include "ui/item_accessible.h"
#include "ui/text_input_accessible.h"

// Generated from the QML_ELEMENT declarations of this library.
void qml_register_types_Orilo_Interface();

namespace orilo::ui {

void register_qml_types() {
    // The generated registration runs at start-up once it is linked in; nothing else refers
    // to it, so without this reference the linker would leave it out of the program.
    volatile auto registration = &qml_register_types_Orilo_Interface;
    (void)registration;
    install_text_input_accessibility();
    install_item_accessibility();
}

}  // namespace orilo::ui
