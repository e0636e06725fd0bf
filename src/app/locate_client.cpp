/*
 * Finds the client by handing the configured path and the home folder to the shared lookup.
 */
#include "app/locate_client.h"

#include "store/data_dir.h"

namespace orilo::app {

Result<client::OriloBinary, std::string> locate_client(const Settings& settings) {
    return client::locate_orilo_binary(settings.orilo_binary, home_dir_or_dot());
}

}  // namespace orilo::app
