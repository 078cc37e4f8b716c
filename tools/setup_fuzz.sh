#!/bin/sh
# Installs what `make fuzz` needs beyond the build: clang and its libFuzzer runtime.
# Idempotent: prints nothing and changes nothing when both are there.
set -e
have_fuzzer() {
  command -v clang > /dev/null 2>&1 || return 1
  lib=$(clang -print-file-name=libclang_rt.fuzzer-x86_64.a 2> /dev/null) || return 1
  [ -f "$lib" ] || [ -f "$(clang -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]
}
have_fuzzer && exit 0
echo "Installing clang and its libFuzzer runtime for make fuzz"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-dev || \
  $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
