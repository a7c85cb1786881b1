import { useNavigation } from "@/core/navigation";

export function CurrentPage() {
  switch (useNavigation().page) {
    default:
      return null;
  }
}
