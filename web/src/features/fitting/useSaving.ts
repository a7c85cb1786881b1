import { useState } from "react";

/** One save at a time: `saving` tells which kind runs, and is null between two. */
export function useSaving<Kind extends string>() {
  const [saving, setSaving] = useState<Kind | null>(null);
  async function save(kind: Kind, work: () => unknown) {
    if (saving) return;
    setSaving(kind);
    try {
      await work();
    } finally {
      setSaving(null);
    }
  }
  return { saving, save };
}
