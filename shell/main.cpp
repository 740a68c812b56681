#include "shell/program_entry.h"

int main() {
    programEntry();
}
