#!/usr/bin/python3
# A local FTP server for the updater's tests: serves the folder given as argument 1 (its
# subfolder UPDATE is the update folder) to user "kel" with password "test", lists folders in
# the fixed-column form the updater reads, and prints its port once it listens.
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class ColumnFS(AbstractedFS):
    def format_list(self, basedir, listing, ignore_err=True):
        for name in listing:
            st = os.stat(os.path.join(basedir, name))
            t = time.localtime(st.st_mtime)
            size = "<DIR>" if os.path.isdir(os.path.join(basedir, name)) else str(st.st_size)
            line = time.strftime("%m-%d-%y  %I:%M%p", t).ljust(24) + size.rjust(14) + " " + name + "\r\n"
            yield line.encode("utf8")


def main():
    logging.basicConfig(level=logging.WARNING)
    root = sys.argv[1]
    auth = DummyAuthorizer()
    auth.add_user("kel", "test", root, perm="elr")
    handler = FTPHandler
    handler.authorizer = auth
    handler.abstracted_fs = ColumnFS
    handler.banner = "test server"
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
