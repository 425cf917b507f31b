# Shared steps of the screenshot window tests: what vorlane said about its captures, the files it left, and runs
# under a file-size limit or on a file system of their own. Sourced after window_lib.sh.

saved_lines() { # how many "screenshot saved" lines vorlane has printed
  grep -c '^vorlane: screenshot saved: ' "$vorlane_out"
}

failed_lines() { # how many "screenshot not saved" lines vorlane has printed
  grep -c '^vorlane: screenshot not saved: ' "$vorlane_err"
}

wait_for_count() { # waits at most 60 s until command $1 prints at least $2; fails naming $3
  local deadline=$((SECONDS + 60))
  until [ "$($1)" -ge "$2" ]; do
    [ $SECONDS -lt $deadline ] || fail "$3: $($1) after 60 s instead of $2"
    sleep 0.1
  done
}

saved_paths() { # the paths of the saved lines, one a line
  sed -n 's/^vorlane: screenshot saved: //p' "$vorlane_out"
}

png_sizes() { # prints WIDTHxHEIGHT (or "not a PNG") for each file given, one a line, in one python run
  python3 - "$@" <<'PY'
import struct, sys
for path in sys.argv[1:]:
    try:
        head = open(path, "rb").read(24)
    except OSError:
        head = b""
    print("%dx%d" % struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")
PY
}

entries() { # every name in folder $1, hidden ones too, one a line, sorted
  (cd "$1" && find . -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
}

fsize_bytes() { # the hard file-size limit of this shell in bytes, or "unlimited"
  local blocks
  blocks=$(ulimit -H -f)
  [ "$blocks" = unlimited ] && echo unlimited || echo $((blocks * 1024))
}

start_vorlane_limited() { # start_vorlane under a soft file-size limit of $1 blocks of 1024 bytes; its output
                          # reaches vorlane_out and vorlane_err through pipes, which the limit does not cut
  local blocks=$1
  shift
  work=$(mktemp -d)
  trap 'kill "$vorlane_pid" 2>/dev/null; rm -rf "$work"' EXIT
  vorlane_out="$work/stdout"
  vorlane_err="$work/stderr"
  mkfifo "$work/out.pipe" "$work/err.pipe"
  cat "$work/out.pipe" >"$vorlane_out" &
  cat "$work/err.pipe" >"$vorlane_err" &
  bash -c 'ulimit -S -f "$0" && exec "$@"' "$blocks" "$@" >"$work/out.pipe" 2>"$work/err.pipe" &
  vorlane_pid=$!
}

start_vorlane_on_tmpfs() { # start_vorlane with a small tmpfs of its own (mount options $1) on folder $2, filled up
                           # with a file named filler when $3 is "full", then the command after. Only vorlane sees
                           # that file system: look at it through /proc/$vorlane_pid/root
  local options=$1 folder=$2 fill=$3
  shift 3
  unshare --mount --map-root-user true 2>/dev/null ||
    fail "cannot make a private mount namespace (unshare --mount --map-root-user): user namespaces are off"
  start_vorlane unshare --mount --map-root-user --propagation private sh -c '
    mount -t tmpfs -o "$0" vorlane-test "$1" || exit 111
    if [ "$2" = full ]; then dd if=/dev/zero of="$1/filler" bs=4096 2>/dev/null; fi
    shift 2
    exec "$@"' "$options" "$folder" "$fill" "$@"
}
