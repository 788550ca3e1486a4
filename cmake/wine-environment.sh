# shellcheck shell=bash
# Sourced by everything here that starts Wine.
#
# Debian's 32-bit Wine comes without its preloader, so the fixed addresses it
# needs (0x7ffe0000 first of all) are free only if QEMU's search for free
# space happens to leave them so, and that shifts with the size of files as
# unrelated as /etc/ld.so.cache: "failed to map the shared user data". With
# the 3 GiB address space an i386 Linux kernel gives, they stay free.
export QEMU_RESERVED_VA=0xc0000000
