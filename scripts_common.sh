# Shared by run.sh and test.sh: installs what a fresh Debian 12 machine lacks. The fuzz targets
# need clang with its libFuzzer runtime (libclang-rt-14-dev) and llvm-symbolizer (llvm-14).
# dosfstools makes the small FAT image a trust test mounts (as root) for a case-folding file system;
# fusefat serves it through FUSE, as a file manager opens a stick, with a number per spelling;
# bindfs shows a folder of this machine through FUSE under other names.
KEL_PACKAGES="build-essential cmake ninja-build ccache pkg-config qt6-base-dev qt6-base-dev-tools
 libgl-dev libjpeg-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation
 fonts-dejavu-core locales xvfb xauth libx11-dev
 clang-14 libclang-rt-14-dev llvm-14
 qt6-translations-l10n poppler-utils imagemagick xdotool
 libcurl4-openssl-dev python3-pyftpdlib python3-aiosmtpd qt6-multimedia-dev qtkeychain-qt6-dev
 libsecret-1-dev qt6-webengine-dev libssl-dev
 libhidapi-dev snmpd snmp libasound2-dev libmodbus-dev libusb-1.0-0-dev socat openbox
 xdg-utils libfile-mimeinfo-perl shared-mime-info libglib2.0-bin dosfstools fusefat bindfs"

kel_install() {
  local missing=()
  for p in $KEL_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  # The number texts are tested under a German locale too.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/; s/^# *en_US.UTF-8 UTF-8/en_US.UTF-8 UTF-8/' /etc/locale.gen
    $sudo locale-gen >/dev/null
  fi
}

kel_ccache() {
  export CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=1
  # The test, thread and fuzz trees together hold about 10 GB of objects; a smaller cache would
  # drop one tree's objects while building the next and leave every CI run cold.
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-25G}
}

# The fuzz targets of fuzz/, built with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ (through ccache like every build). Each target links the whole program, so
# full debug information would make the tree tens of gigabytes; line tables are all a finding's
# stack trace needs.
kel_build_fuzz() {
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DKEL_SANITIZE=ON -DKEL_FUZZ=ON -DKEL_TESTS=OFF -DKEL_BENCH=OFF >/dev/null
  local targets=(kel_fuzz_corpus)
  while read -r t; do targets+=("fuzz_$t"); done < build-fuzz/fuzz_targets.txt
  cmake --build build-fuzz --target "${targets[@]}"
}
