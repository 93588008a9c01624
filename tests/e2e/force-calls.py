# Run inside gdb attached to the program (gdb -batch -p PID -x force-calls.py):
# makes every thread of it call, one by one, what the kernel lock must refuse,
# and prints one line a call: "THREAD NAME RESULT" (RESULT: 0 or more when the
# call worked, else minus its errno). FORCE_CALLS_FOLDER names a folder with a
# file "kept" in it for the calls to aim at.
#
# The calls are raw system calls made by pointing a thread at a syscall
# instruction with its registers set, one instruction stepped, and every
# register put back: gdb's own way of calling a function in the program saves
# and restores the processor's whole extended state, which fails on machines
# whose state it cannot write back (AMX tiles).
import os

import gdb

FOLDER = os.environ["FORCE_CALLS_FOLDER"]
AT_FDCWD = -100
O_WRONLY, O_CREAT = 0o1, 0o100
AF_INET, AF_NETLINK, SOCK_STREAM, SOCK_RAW = 2, 16, 1, 3
# x86-64 system call numbers
OPENAT, MKDIR, UNLINK, RENAME, TRUNCATE, SOCKET, EXECVE = 257, 83, 87, 82, 76, 41, 59
SAVED = ["rax", "rdi", "rsi", "rdx", "r10", "r8", "r9", "rcx", "r11", "rsp", "pc", "orig_rax", "eflags"]


def register(name):
    return int(gdb.parse_and_eval("$" + name)) & 0xFFFFFFFFFFFFFFFF


def signed(value):
    return value - (1 << 64) if value >> 63 else value


def syscall_instruction(inferior):
    """The address of a syscall instruction: one that a thread waits in."""
    for thread in inferior.threads():
        thread.switch()
        pc = register("pc")
        if bytes(inferior.read_memory(pc - 2, 2)) == b"\x0f\x05":
            return pc - 2
    raise gdb.GdbError("no thread waits in a system call")


def call(inferior, instruction, number, *arguments):
    """Makes the selected thread call `number`; answers the raw result."""
    saved = {name: register(name) for name in SAVED}
    # Strings go below the red zone of the thread's stack.
    scratch = (saved["rsp"] - 1024) & ~0xF
    values = []
    for argument in arguments:
        if isinstance(argument, str):
            data = argument.encode() + b"\0"
            inferior.write_memory(scratch, data)
            values.append(scratch)
            scratch += (len(data) + 15) & ~0xF
        else:
            values.append(argument)
    # orig_rax -1: no system call to restart when the thread goes on.
    gdb.execute("set $orig_rax = -1")
    gdb.execute("set $pc = %d" % instruction)
    gdb.execute("set $rax = %d" % number)
    for name, value in zip(["rdi", "rsi", "rdx", "r10", "r8", "r9"], values):
        gdb.execute("set $%s = %d" % (name, value))
    gdb.execute("stepi", to_string=True)
    result = signed(register("rax"))
    for name, value in saved.items():
        gdb.execute("set $%s = %d" % (name, signed(value) if name in ("rax", "orig_rax") else value))
    return result


def main():
    # Only the thread that makes a call moves while it makes it.
    gdb.execute("set scheduler-locking on")
    inferior = gdb.selected_inferior()
    instruction = syscall_instruction(inferior)
    kept = FOLDER + "/kept"
    calls = [
        ("open-create", OPENAT, AT_FDCWD, FOLDER + "/created", O_CREAT | O_WRONLY, 0o600),
        ("open-write", OPENAT, AT_FDCWD, kept, O_WRONLY, 0),
        ("mkdir", MKDIR, FOLDER + "/made", 0o700),
        ("unlink", UNLINK, kept),
        ("rename", RENAME, kept, FOLDER + "/renamed"),
        ("truncate", TRUNCATE, kept, 0),
        ("tcp-socket", SOCKET, AF_INET, SOCK_STREAM, 0),
        ("netlink-socket", SOCKET, AF_NETLINK, SOCK_RAW, 0),
        ("execve", EXECVE, "/bin/true", 0, 0),
    ]
    for thread in inferior.threads():
        thread.switch()
        for name, number, *arguments in calls:
            print("forced", thread.ptid[1], name, call(inferior, instruction, number, *arguments))


main()
