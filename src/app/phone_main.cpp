/*
 * Starts the phone program with the services of this build.
 */
#include "app/built_in_services.h"
#include "app/run.h"

int main(int argc, char** argv) {
  veltra::run(argc, argv, veltra::phone_program(), veltra::built_in_services());
}
